#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/gamedata/BaseSchedule.h"
#include "game/gamedata/CatGeneFields.h"
#include "game/helper/DateTime.h"

namespace Pawmark::GameData {

// Serials of a cat's parents or children. Shared between a record and its record copies.
using CatSerialList = std::vector<int32_t>;

// One cat: its serial, generation, breeding-cooldown step, the gene fields, owner, market state,
// feeding state, relatives and three countdowns.
class OwnedCat : public CatGeneFields {
public:
    OwnedCat() = default;
    virtual ~OwnedCat() = default;
    OwnedCat(const OwnedCat&) = default;
    OwnedCat& operator=(const OwnedCat&) = default;

    int32_t _serial = 0;
    int32_t _gen = 0;
    int32_t _crossBreedSpeed = 0;  // breeding-cooldown index ("cooltime_index")
    int32_t _nature = 0;
    std::string _ownerUserName;
    int32_t _acquireCount = 0;  // second copy of the BASE_COLOR slot; a purebred's number in its kind
    bool _crossBreeding = false;
    uint64_t _price = 0;
    Helper::DateTime _lastFeedTime;
    int32_t _satiety = 0;
    std::shared_ptr<CatSerialList> _parentsList = std::make_shared<CatSerialList>();
    std::shared_ptr<CatSerialList> _childrenList = std::make_shared<CatSerialList>();
    BaseSchedule _remainScheule;            // the current market offer
    BaseSchedule _crossBreedWatingScheule;  // the wait after a breeding
    BaseSchedule _growthScheule;            // a kitten's growth

    // Satiety at `now`: one point lost per satietyTime seconds since the last feeding, never below 0;
    // no loss while satietyTime is below 1.
    int32_t GetCurrentSatiety(int32_t satietyTime, Helper::DateTime now) const;
    int32_t GetCurrentSatiety(int32_t satietyTime) const {
        return GetCurrentSatiety(satietyTime, Helper::DateTime::Now());
    }

    // Takes serial, generation, owner, cooldown step, the gene fields, personality, acquire count and
    // feeding state from the source, and the source's very parent and child lists (shared, so a relative
    // added to one shows in the other). Market state and the three countdowns start afresh.
    void CopyRecordFrom(const OwnedCat& source);
};

}  // namespace Pawmark::GameData
