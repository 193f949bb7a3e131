#pragma once

#include <cstdint>
#include <string>

namespace Pawmark::GameData {

// A sent mail: a box the player gave to another player.
class SendMail {
public:
    int32_t _index = 0;
    std::string _targetUserId;
    std::string _date;
    int32_t _boxSerial = 0;
};

}  // namespace Pawmark::GameData
