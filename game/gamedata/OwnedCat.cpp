/*
 * Works out a cat's satiety from its last feeding and copies a cat's lasting data into another
 * record.
 */
#include "game/gamedata/OwnedCat.h"

namespace Pawmark::GameData {

int32_t OwnedCat::GetCurrentSatiety(int32_t satietyTime, Helper::DateTime now) const {
    const int64_t elapsed = static_cast<int64_t>((now - _lastFeedTime).TotalSeconds());
    // A clock set back before the last feeding gives no extra satiety.
    const int64_t lost = (satietyTime >= 1 && elapsed > 0) ? elapsed / satietyTime : 0;
    // A satiety of 80 with 60 seconds per point, read after 150 seconds, loses 2 and gives 78. The
    // 64-bit type leaves room for long gaps before the result is cut at 0.
    const int64_t current = static_cast<int64_t>(_satiety) - lost;
    return current <= 0 ? 0 : static_cast<int32_t>(current);
}

void OwnedCat::CopyRecordFrom(const OwnedCat& source) {
    _serial = source._serial;
    _gen = source._gen;
    _ownerUserName = source._ownerUserName;
    _crossBreedSpeed = source._crossBreedSpeed;
    SetGeneFields(source);
    _nature = source._nature;
    _acquireCount = source._acquireCount;
    _lastFeedTime = source._lastFeedTime;
    _satiety = source._satiety;
    // Copies the pointer, not the serials in the list.
    _parentsList = source._parentsList;
    _childrenList = source._childrenList;
    _crossBreeding = false;
    _price = 0;
    _remainScheule = BaseSchedule();
    _crossBreedWatingScheule = BaseSchedule();
    _growthScheule = BaseSchedule();
}

}  // namespace Pawmark::GameData
