#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/gamedata/BaseSchedule.h"
#include "game/gamedata/CatGeneFields.h"
#include "game/gamedata/OwnedCat.h"

namespace Pawmark::GameData {

// A received mail: a present (a box), or the proceeds of a sale or a breeding with the cat's record
// (its gene block is the inherited one).
class ReceiveMail : public CatGeneFields {
public:
    int32_t _index = 0;  // message index
    int32_t _type = 0;   // MessageType
    std::string _targetUserId;
    std::string _date;  // as received, not converted
    int32_t _gem = 0;
    int32_t _boxSerial = 0;
    int32_t _catSerial = 0;
    int32_t _gen = 0;
    int32_t _crossBreedSpeed = 0;
    int32_t _nature = 0;
    int32_t _acquireCount = 0;
    std::shared_ptr<CatSerialList> _parentsList = std::make_shared<CatSerialList>();
    std::shared_ptr<CatSerialList> _childrenList = std::make_shared<CatSerialList>();
    BaseSchedule _schedule;
};

}  // namespace Pawmark::GameData
