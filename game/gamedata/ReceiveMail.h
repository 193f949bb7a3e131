#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/gamedata/BaseSchedule.h"
#include "game/gamedata/OwnedCat.h"

namespace Pawmark::GameData {

// A received mail: a present (a box), or the proceeds of a sale or a breeding with the cat's record.
class ReceiveMail {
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
    int32_t _grade = 0;
    int32_t _breed = 0;
    int32_t _baseTexture = 0;
    int32_t _baseColor = 0;
    int32_t _mainPatternTexture = 0;
    int32_t _mainPatternColor = 0;
    int32_t _subPatternTexture = 0;
    int32_t _subPatternColor = 0;
    int32_t _rightEyeTexture = 0;
    int32_t _leftEyeTexture = 0;
    int32_t _eyeColor = 0;
    int32_t _mainAccessary = 0;
    int32_t _subAccessary = 0;
    int32_t _nature = 0;
    int32_t _acquireCount = 0;
    std::shared_ptr<CatSerialList> _parentsList = std::make_shared<CatSerialList>();
    std::shared_ptr<CatSerialList> _childrenList = std::make_shared<CatSerialList>();
    BaseSchedule _schedule;
};

}  // namespace Pawmark::GameData
