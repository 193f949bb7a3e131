#pragma once

#include <cstdint>
#include <string>

#include "game/gamedata/BaseSchedule.h"

namespace Pawmark::GameData {

// An official box of the pet shop.
class PetShopBox {
public:
    int32_t _index = 0;
    std::string _name;
    uint64_t _sellPrice = 0;  // gems
    BaseSchedule _schedule;
};

}  // namespace Pawmark::GameData
