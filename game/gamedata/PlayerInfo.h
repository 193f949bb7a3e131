#pragma once

#include <cstdint>
#include <string>

namespace Pawmark::GameData {

// The player's index, user id, gems and snacks.
class PlayerInfo {
public:
    int32_t _userIndex = 0;
    std::string _name;
    uint64_t _gem = 0;
    uint64_t _snack = 0;
};

}  // namespace Pawmark::GameData
