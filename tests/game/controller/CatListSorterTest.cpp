/*
 * Checks the order in which cat lists are shown, for each tested pair of list and sort choice, in
 * both directions. A choice does not mean the same key everywhere: the list decides which comparer
 * is used. The five cats live in the player state, and the fixture also keeps pointers to them, so
 * sorting can be tried on a separate list of pointers as well as on the state's own list. Time
 * keys are read against the fixture's clock, which a test can move forward.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/controller/CatListSorter.h"
#include "game/controller/CompareAll.h"
#include "game/controller/CompareCrossBreedRemainTime.h"
#include "game/gamedata/PlayerState.h"
#include "tests/game/gamedata/PlayerStateFixture.h"

namespace Pawmark::Controller {
namespace {

using Common::CatSort;
using GameData::OwnedCat;
using GameData::Testing::PlayerStateFixture;

// The sort keys of one cat. Prices are unsigned 64-bit and reach the largest such value, which
// would turn into -1 if a comparer treated it as signed, putting cat 20 first instead of last.
struct CatFixture {
    int32_t serial, gen, grade, speed;
    uint64_t price;
    int32_t offerSeconds, waitSeconds;
};

// Five cats whose keys all order differently, so that each comparer gives its own serial order.
const CatFixture kCats[] = {
    {10, 3, 2, 4, 500, 300, 0},
    {30, 1, 5, 2, 100, 60, 7200},
    {20, 2, 1, 5, 18446744073709551615ull, 900, 30},
    {50, 5, 4, 1, 250, 10, 600},
    {40, 4, 3, 3, 9000000000000000000ull, 120, 90000},
};

class CatListSorterTest : public PlayerStateFixture {
protected:
    void SetUp() override {
        for (const CatFixture& row : kCats) {
            _state.SetPetShopUserCat(row.serial, row.gen, "mimi", row.speed, row.price);
            // The reference points at the entry inside the player state, so the grade and the two
            // countdowns are set on the stored cat itself, and _own must not be used longer than
            // the state keeps that entry.
            GameData::PetShopCat& cat = *_state.GetPetShopUserCatWithSerial(row.serial);
            cat._grade = row.grade;
            cat._remainScheule.SetSchedule(row.offerSeconds);
            cat._crossBreedWatingScheule.SetSchedule(row.waitSeconds);
            _own.push_back(&cat);
        }
    }
    // A template, so that it reads both the raw pointer list and the state's own list; it only
    // needs elements that reach _serial through an arrow.
    template <typename Sequence>
    static std::vector<int32_t> Serials(const Sequence& cats) {
        std::vector<int32_t> serials;
        for (const auto& cat : cats) serials.push_back(cat->_serial);
        return serials;
    }

    std::vector<OwnedCat*> _own;  // the same cats as a list built for a screen
};

TEST_F(CatListSorterTest, EachListSortsEachChoiceByItsOwnKey) {
    struct Case {
        CatSortList list;
        CatSort sort;
        std::vector<int32_t> ascending;
    };
    // The serials in rising order of each key. For the wait, 0, 30, 600, 7200 and 90000 seconds
    // belong to 10, 20, 50, 30 and 40.
    const std::vector<int32_t> bySerial = {10, 20, 30, 40, 50};
    const std::vector<int32_t> byPrice = {30, 50, 10, 40, 20};
    const std::vector<int32_t> byGen = {30, 20, 10, 40, 50};
    const std::vector<int32_t> byGrade = {20, 10, 40, 50, 30};
    const std::vector<int32_t> bySpeed = {50, 30, 40, 10, 20};
    const std::vector<int32_t> byOffer = {50, 30, 40, 10, 20};
    const std::vector<int32_t> byWait = {10, 20, 50, 30, 40};
    std::vector<Case> cases;
    for (CatSortList market : {CatSortList::PETSHOP_MY_CAT, CatSortList::PETSHOP_USER_CAT,
                               CatSortList::CROSSBREED_MY_CAT, CatSortList::CROSSBREED_USER_CAT}) {
        // On the four market lists ALL means price and REMAIN_TIME the time left on the offer. The
        // care list below uses the serial and the crossbreed wait instead, and the partner list
        // the serial and the offer time.
        cases.push_back({market, CatSort::ALL, byPrice});
        cases.push_back({market, CatSort::ACQUIRE, bySerial});
        cases.push_back({market, CatSort::GEN, byGen});
        cases.push_back({market, CatSort::GRADE, byGrade});
        cases.push_back({market, CatSort::CROSSBREED_SPEED, bySpeed});
        cases.push_back({market, CatSort::REMAIN_TIME, byOffer});
    }
    cases.push_back({CatSortList::CARE_CAT, CatSort::ALL, bySerial});
    cases.push_back({CatSortList::CARE_CAT, CatSort::ACQUIRE, bySerial});
    cases.push_back({CatSortList::CARE_CAT, CatSort::GEN, byGen});
    cases.push_back({CatSortList::CARE_CAT, CatSort::GRADE, byGrade});
    cases.push_back({CatSortList::CARE_CAT, CatSort::CROSSBREED_SPEED, bySpeed});
    cases.push_back({CatSortList::CARE_CAT, CatSort::REMAIN_TIME, byWait});
    cases.push_back({CatSortList::CROSSBREED_PARTNER, CatSort::ALL, bySerial});
    cases.push_back({CatSortList::CROSSBREED_PARTNER, CatSort::REMAIN_TIME, byOffer});
    cases.push_back({CatSortList::CROSSBREED_PARTNER, CatSort::GRADE, byGrade});

    for (const Case& c : cases) {
        // A fresh copy of the pointers for each case, so that no case starts from the order the
        // previous one left. The descending sort starts from the ascending result.
        std::vector<OwnedCat*> cats = _own;
        CatListSorter::Sort(cats, c.list, c.sort, true);
        EXPECT_EQ(Serials(cats), c.ascending)
            << "list " << static_cast<int>(c.list) << " sort " << static_cast<int>(c.sort);
        CatListSorter::Sort(cats, c.list, c.sort, false);
        // No two cats share a key, so the descending order is exactly the ascending one read
        // backwards.
        std::vector<int32_t> descending(c.ascending.rbegin(), c.ascending.rend());
        EXPECT_EQ(Serials(cats), descending)
            << "list " << static_cast<int>(c.list) << " sort " << static_cast<int>(c.sort);
    }
}

TEST_F(CatListSorterTest, MarketListsAreSortedInPlaceInThePlayerState) {
    // The state's own list is handed over, not a copy, so the new order is seen by whoever reads
    // it next.
    CatListSorter::Sort(_state.GetPetShopUserCatList(), CatSortList::PETSHOP_USER_CAT, CatSort::ALL, true);
    EXPECT_EQ(Serials(_state.GetPetShopUserCatList()), (std::vector<int32_t>{30, 50, 10, 40, 20}));
    EXPECT_EQ(_state.GetPetShopUserCatWithSerial(20)->_gen, 2);  // the entries themselves are kept
}

TEST_F(CatListSorterTest, SortValueOutsideOneToSixOnlyReverses) {
    // 0 and 7 lie on either side of the valid choices, and -1 covers negative values.
    for (int32_t value : {0, 7, -1}) {
        const CatSort sort = static_cast<CatSort>(value);
        EXPECT_EQ(CatListSorter::GetComparer(CatSortList::CARE_CAT, sort), nullptr);
        std::vector<OwnedCat*> cats = _own;
        CatListSorter::Sort(cats, CatSortList::CARE_CAT, sort, true);
        EXPECT_EQ(Serials(cats), (std::vector<int32_t>{10, 30, 20, 50, 40})) << value;
        // Without a comparer the ascending call leaves the order alone, so this one reverses the
        // original order: 10, 30, 20, 50, 40 becomes 40, 50, 20, 30, 10.
        CatListSorter::Sort(cats, CatSortList::CARE_CAT, sort, false);
        EXPECT_EQ(Serials(cats), (std::vector<int32_t>{40, 50, 20, 30, 10})) << value;
    }
}

TEST_F(CatListSorterTest, EndedWaitsComeFirstAscendingAndLastDescending) {
    // One second past the 600 of cat 50. Cat 30 still has 6599 seconds to wait and cat 40 has
    // 89399.
    _clock.Advance(601);  // the waits of 10 (never set), 20 and 50 have ended; 30 and 40 go on
    std::vector<OwnedCat*> cats = _own;
    CatListSorter::Sort(cats, CatSortList::CARE_CAT, CatSort::REMAIN_TIME, true);
    std::vector<int32_t> serials = Serials(cats);
    // The order among ended waits is left open, so the first three are sorted by serial before
    // comparing; only the two running waits have fixed places.
    std::vector<int32_t> ended(serials.begin(), serials.begin() + 3);
    std::sort(ended.begin(), ended.end());
    EXPECT_EQ(ended, (std::vector<int32_t>{10, 20, 50}));
    EXPECT_EQ(serials[3], 30);
    EXPECT_EQ(serials[4], 40);
    CatListSorter::Sort(cats, CatSortList::CARE_CAT, CatSort::REMAIN_TIME, false);
    // Descending, only the running waits are checked, longest first, as the ended ones behind them
    // may come in any order.
    EXPECT_EQ(Serials(cats)[0], 40);
    EXPECT_EQ(Serials(cats)[1], 30);
}

TEST_F(CatListSorterTest, ComparersGiveMinusOneZeroOrOne) {
    OwnedCat a, b;
    a._serial = 1;
    b._serial = 2;
    Utils::CompareAll all;
    // CompareAll goes by serial here: 1 against 2 gives -1, the swapped pair 1, and a cat against
    // itself 0.
    EXPECT_EQ(all.Compare(a, b), -1);
    EXPECT_EQ(all.Compare(b, a), 1);
    EXPECT_EQ(all.Compare(a, a), 0);
    // The active flag is not looked at: a stored countdown that was removed still counts what is left.
    a._remainScheule.SetSchedule(100);
    a._remainScheule._active = false;
    b._remainScheule.SetSchedule(50);
    Utils::CompareCrossBreedRemainTime remain;
    // 100 seconds against 50 gives 1, although the longer countdown is marked inactive.
    EXPECT_EQ(remain.Compare(a, b), 1);
}

}  // namespace
}  // namespace Pawmark::Controller
