/*
 * Checks the lookups and small calculations of ContentTables against JSON texts held in memory.
 * The fixture loads the minimal set before a test body runs; a test that needs other rows copies
 * that set, replaces one table's text and loads again into the same object, so a load has to
 * replace what the previous one left. Many expected values are worked out from the minimal rows,
 * so changing a row there changes the answers here.
 */
#include <gtest/gtest.h>

#include "tests/game/resource/ContentTestSupport.h"

namespace Pawmark::Resource {
namespace {

using Testing::LogCapture;
using Testing::MinimalTables;
using Testing::ProviderOf;

class ContentLookupTest : public ::testing::Test {
protected:
    // ASSERT_TRUE returns from this helper alone. After a failed load in SetUp googletest skips
    // the test body, but when a body calls Load itself it goes on with whatever was loaded. The
    // capture lives for the call and keeps log lines out of the test output.
    void Load(std::map<std::string, std::string> files) {
        LogCapture log;
        ASSERT_TRUE(_tables.LoadResource(ProviderOf(files)));
    }
    void SetUp() override { Load(MinimalTables()); }

    ContentTables _tables;
};

TEST_F(ContentLookupTest, KnownIndexesGiveTheirRowFields) {
    EXPECT_EQ(_tables.GetCatAttrFurModeling(2), "Cat_Fur_02");
    EXPECT_EQ(_tables.GetCatAttrFurGrade(2), 2);
    EXPECT_EQ(_tables.GetCatAttrPatternColorName(2), "크림");
    EXPECT_EQ(_tables.GetCatAttrPatternColorColor(2), (ContentColor{240, 222, 186, 255}));
    EXPECT_EQ(_tables.GetCatAttrPersonalitySound(1), "ef_0101.mp3");
    EXPECT_EQ(_tables.GetCatAttrGradeName(1), "일반");
    EXPECT_EQ(_tables.GetCatPurebredCount(1), 20);
    EXPECT_EQ(_tables.GetCatPurebredPersmality(1), 1);
    EXPECT_EQ(_tables.GetBreedCooldownName(2), "보통");
    EXPECT_EQ(_tables.GetShopLuckyBoxTimerCatBoxMinute(2), 240);
    EXPECT_EQ(_tables.GetShopGemAmount(1), 100);
    // Asserted rather than expected, because the next line dereferences the optional.
    ASSERT_TRUE(_tables.GetCatAttrAccessory(1).has_value());
    EXPECT_EQ(_tables.GetCatAttrAccessory(1)->_image, "acc_01");
    ASSERT_TRUE(_tables.FindShopGemWithProductId("pawmark.gem.100").has_value());
    EXPECT_FALSE(_tables.FindShopGemWithProductId("pawmark.gem.999").has_value());
}

TEST_F(ContentLookupTest, UnknownIndexesGiveNeutralValues) {
    // Indexes 1 and 2 are left out because fur, pattern colour, breed cooldown and lucky box have
    // rows there. 3 is the first index past those tables.
    for (int32_t index : {0, -1, 3, 1000, INT32_MIN}) {
        EXPECT_EQ(_tables.GetCatAttrFurGrade(index), 0);
        EXPECT_EQ(_tables.GetCatAttrFurName(index), "");
        EXPECT_EQ(_tables.GetCatAttrFurModeling(index), "");
        // A missing colour is opaque black: the alpha stays 255, while a missing number falls to
        // 0.
        EXPECT_EQ(_tables.GetCatAttrBaseColorColor(index), (ContentColor{0, 0, 0, 255}));
        EXPECT_EQ(_tables.GetCatAttrPatternColorColor(index), (ContentColor{0, 0, 0, 255}));
        EXPECT_EQ(_tables.GetCatAttrPatternImage(index), "");
        EXPECT_EQ(_tables.GetCatAttrEyeImage(index), "");
        EXPECT_EQ(_tables.GetCatAttrAccessoryModeling(index), "");
        EXPECT_EQ(_tables.GetCatAttrPersonalitySound(index), "");
        EXPECT_EQ(_tables.GetCatPurebredPattern(index), 0);
        EXPECT_EQ(_tables.GetCatPurebredName(index), "");
        EXPECT_EQ(_tables.GetBreedCooldownTime(index), 0);
        EXPECT_EQ(_tables.GetShopLuckyBoxBuyValue(index), 0);
        EXPECT_EQ(_tables.GetShopGemPoductId(index), "");
        EXPECT_FALSE(_tables.GetCatAttrFur(index).has_value());
        EXPECT_FALSE(_tables.GetCatPurebred(index).has_value());
    }
}

TEST_F(ContentLookupTest, ColoursKeepTheLowEightBitsOfEachChannel) {
    auto files = MinimalTables();
    files["Contents/cattributes_base_color"] = R"([{"index":1,"grade":1,"name":"a","color":"300,20,20"},
        {"index":2,"grade":1,"name":"b","color":"-1,256,511"}])";
    Load(files);
    // 300 is 256 + 44, so the low byte is 44.
    EXPECT_EQ(_tables.GetCatAttrBaseColorColor(1), (ContentColor{44, 20, 20, 255}));
    // -1 has all its bits set and gives 255, 256 wraps to 0, and 511 is 256 + 255.
    EXPECT_EQ(_tables.GetCatAttrBaseColorColor(2), (ContentColor{255, 0, 255, 255}));
    EXPECT_EQ(_tables.GetCatAttrBaseColor(1)->_red, 300);  // the record keeps the authored value
}

TEST_F(ContentLookupTest, AccessoryPlacementIsTheFirstRowOfThePair) {
    auto files = MinimalTables();
    // The rows with index 7 and index 3 share the pair (1, 2). Index 7 stands first in the text
    // and has to win, so file order decides and not the lower index.
    files["Contents/accessory_info"] = R"([
        {"index":7,"acc_index":1,"fer_index":2,"modeling":"acc_01","image":"acc_01","bone":"Bip01 Head",
         "position_x":1,"position_y":2,"position_z":3,"rotation_x":4,"rotation_y":5,"rotation_z":6.5},
        {"index":3,"acc_index":1,"fer_index":2,"modeling":"late","image":"late","bone":"Bip01 Spine1",
         "position_x":0,"position_y":0,"position_z":0,"rotation_x":0,"rotation_y":0,"rotation_z":0},
        {"index":4,"acc_index":2,"fer_index":1,"modeling":"acc_02","image":"acc_02","bone":"Bip01 HeadNub",
         "position_x":0,"position_y":0,"position_z":0,"rotation_x":0,"rotation_y":0,"rotation_z":0}])";
    Load(files);
    Accessory placement;
    ASSERT_TRUE(_tables.FindAccessoryInfo(1, 2, placement));
    EXPECT_EQ(placement._index, 7);
    EXPECT_EQ(placement._bone, "Bip01 Head");
    EXPECT_EQ(placement._rotateZ, 6.5f);
    EXPECT_FALSE(_tables.FindAccessoryInfo(2, 2, placement));  // accessory and fur are not swapped
    // A failed search also resets the output to a default Accessory, so the row found before it
    // does not linger in the caller's variable.
    EXPECT_EQ(placement, Accessory{});
    EXPECT_TRUE(_tables.FindAccessoryInfo(2, 1, placement));
}

TEST_F(ContentLookupTest, SatietyStepRules) {
    auto files = MinimalTables();
    // Row 9 overlaps row 2 at 16 and row 3 from 17 to 24, and is alone from 25 to 30. No row
    // covers 9.
    files["Contents/cat_satietystep"] = R"([{"index":1,"time_min":0,"time_max":8,"hungry":true},
        {"index":2,"time_min":10,"time_max":16,"hungry":false},{"index":3,"time_min":17,"time_max":24,"hungry":false},
        {"index":9,"time_min":16,"time_max":30,"hungry":false}])";
    Load(files);
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 0},                             // 0 is step 0 even though a row covers it
        {-5, 0}, {1, 1},  {8, 1},  {9, 0},  // in the gap between rows
        {10, 2}, {16, 2},                   // the first matching row wins over a later overlapping one
        {24, 3}, {25, 9}, {31, 0},
    };
    for (auto [satiety, step] : cases) EXPECT_EQ(_tables.FindSatietyStepIndex(satiety), step) << satiety;
}

TEST_F(ContentLookupTest, SatietyLossAndFeeding) {
    // SatietyTime 3600, one feeding adds 8.
    EXPECT_EQ(_tables.CalculateCurrentSatiety(24, 3599), 24);
    // One point goes for each full 3600 seconds: 3599 s costs nothing, 3600 s costs one.
    EXPECT_EQ(_tables.CalculateCurrentSatiety(24, 3600), 23);
    EXPECT_EQ(_tables.CalculateCurrentSatiety(24, 16 * 3600), 8);
    // 30 points lost from 24 would be -6; the result stops at 0.
    EXPECT_EQ(_tables.CalculateCurrentSatiety(24, 30 * 3600), 0);
    EXPECT_EQ(_tables.CalculateCurrentSatiety(5, -7200), 5);  // a clock set back gives nothing extra
    EXPECT_EQ(_tables.CalculateFedSatiety(10), 18);
    // 20 + 8 would be 28; the result is held at 24.
    EXPECT_EQ(_tables.CalculateFedSatiety(20), 24);
    EXPECT_EQ(_tables.CalculateFedSatiety(0), 8);
}

TEST(ContentEconomy, ReducePriceCountsEveryStartedBlock) {
    // Seconds left, seconds in one block, gems for one block, and the expected total.
    struct Case {
        int32_t remain, step, value;
        uint64_t price;
    };
    // 61 s starts two blocks of 60, so 2 x 3 = 6, while exactly 60 s is still one block. 125 s
    // starts three, 3 x 5 = 15, and 604800 / 1800 is exactly 336 blocks, 336 x 5 = 1680. Zero or
    // negative time starts no block.
    const Case cases[] = {
        {61, 60, 3, 6},
        {60, 60, 3, 3},
        {59, 60, 3, 3},
        {1, 60, 3, 3},
        {0, 60, 3, 0},
        {125, 60, 5, 15},
        {120, 60, 5, 10},
        {-30, 60, 5, 0},
        {604800, 1800, 5, 1680},
        {100, 0, 5, 0},  // a broken table (no step) costs nothing instead of dividing by zero
        // Single precision: 2^24 + 1 seconds is 2^24 as a float, so one block of one second is lost.
        {16777217, 1, 1, 16777216},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ContentTables::CalculateReducePrice(c.remain, c.step, c.value), c.price)
            << c.remain << " / " << c.step << " x " << c.value;
    }
}

// The same 1801 s is priced through both tables, so reading the wrong one shows. It starts two
// blocks of 1800, 2 x 5 = 10, but four blocks of 600, 4 x 10 = 40.
TEST_F(ContentLookupTest, ReducePricesUseTheirOwnTables) {
    // Breeding: 1800 s per 5 gems; growth: 600 s per 10 gems.
    EXPECT_EQ(_tables.GetBreedCooldownReducePrice(1801), 10u);
    EXPECT_EQ(_tables.GetGrowthReducePrice(1801), 40u);
    EXPECT_EQ(_tables.GetGrowthReducePrice(0), 0u);
}

TEST_F(ContentLookupTest, CooldownLadderClimbsOneStepAndStopsAtItsEnd) {
    auto files = MinimalTables();
    files["Contents/breed_cooldown"] = R"([{"index":1,"cooldown_name":"a","cooldown_time_sec":60},
        {"index":2,"cooldown_name":"b","cooldown_time_sec":120},{"index":3,"cooldown_name":"c","cooldown_time_sec":240},
        {"index":4,"cooldown_name":"d","cooldown_time_sec":480}])";
    Load(files);
    // Below the end of the ladder the answer is index + 1, even where that names no row, as with
    // -2. From the last row on, here 4 and 9, the index comes back unchanged.
    const std::pair<int32_t, int32_t> cases[] = {{0, 1}, {1, 2}, {3, 4}, {4, 4}, {9, 9}, {-2, -1}};
    for (auto [index, next] : cases) EXPECT_EQ(_tables.GetNextBreedCooldownIndex(index), next) << index;

    // Three climbs lead from step 1 to step 4; the other seven breedings must leave it there.
    int32_t step = 1;
    for (int breeding = 0; breeding < 10; ++breeding) step = _tables.GetNextBreedCooldownIndex(step);
    EXPECT_EQ(step, 4);
    EXPECT_EQ(_tables.GetBreedCooldownTime(step), 480);
}

// The text is put in upper case and searched for the entries as they are written, at any position:
// "superadmin1" becomes "SUPERADMIN1", which holds ADMIN.
TEST_F(ContentLookupTest, ProhibitedWordsAreMatchedInUpperCase) {
    auto files = MinimalTables();
    files["Contents/prohibit_word_info"] = R"({"title":["ADMIN","gm","NAZI"]})";
    Load(files);
    EXPECT_TRUE(_tables.IsContainProhibitWord("ADMIN"));
    EXPECT_TRUE(_tables.IsContainProhibitWord("superadmin1"));
    EXPECT_TRUE(_tables.IsContainProhibitWord("xNaZiX"));
    EXPECT_FALSE(_tables.IsContainProhibitWord("gm"));  // a lower-case entry never matches
    EXPECT_FALSE(_tables.IsContainProhibitWord("GM"));
    EXPECT_FALSE(_tables.IsContainProhibitWord("tabby"));
    EXPECT_FALSE(_tables.IsContainProhibitWord(""));

    files["Contents/prohibit_word_info"] = R"({"title":[]})";
    Load(files);
    EXPECT_FALSE(_tables.IsContainProhibitWord("ADMIN"));
    // "ZZZ" does not occur in the text below, so the match can come only from the empty entry.
    files["Contents/prohibit_word_info"] = R"({"title":["ZZZ",""]})";
    Load(files);
    EXPECT_TRUE(_tables.IsContainProhibitWord("anything"));  // an empty entry matches every text
}

}  // namespace
}  // namespace Pawmark::Resource
