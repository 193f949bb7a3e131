// Holds the shipped tables to their own references, so that a content edit that leaves a dangling
// index, a fur without an accessory placement or an unknown sound fails here rather than in the game.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <set>

#include "tests/game/resource/ContentTestSupport.h"

namespace Pawmark::Resource {
namespace {

using Testing::LogCapture;
using Testing::ShippedTables;

// The cat-voice effects of the sound catalogue (there is no clip 0202).
const std::set<std::string> kCatVoiceKeys = {"ef_0101.mp3", "ef_0102.mp3", "ef_0103.mp3", "ef_0104.mp3",
                                             "ef_0201.mp3", "ef_0203.mp3", "ef_0204.mp3", "ef_0205.mp3",
                                             "ef_0301.mp3", "ef_0302.mp3"};

std::string Numbered(const char* prefix, int32_t index) {
    char text[64];
    // The width is a minimum with zero padding: "eye_" with 3 gives "eye_03", with 12 "eye_12" and
    // with 100 "eye_100". Longer results would be cut to fit the buffer.
    std::snprintf(text, sizeof(text), "%s%02d", prefix, index);
    return text;
}

class ShippedContentTest : public ::testing::Test {
protected:
    // The tables are loaded once and shared by all tests of the suite, which only read them. The
    // log capture is created before loading, so what the loader reports is there for the first
    // test to examine.
    static void SetUpTestSuite() {
        _log = new LogCapture();
        _tables = new ContentTables();
        _loaded = _tables->LoadResource(ShippedTables());
    }
    static void TearDownTestSuite() {
        // Released in reverse order of creation, so the capture outlasts the tables.
        delete _tables;
        delete _log;
    }

    static LogCapture* _log;
    static ContentTables* _tables;
    static bool _loaded;
};

LogCapture* ShippedContentTest::_log = nullptr;
ContentTables* ShippedContentTest::_tables = nullptr;
bool ShippedContentTest::_loaded = false;

TEST_F(ShippedContentTest, EveryTableLoadsCleanly) {
    EXPECT_TRUE(_loaded);
    // Each captured line becomes a failure of its own with its text, even when the load as a whole
    // returned true.
    for (const std::string& line : _log->Lines()) ADD_FAILURE() << line;
}

TEST_F(ShippedContentTest, TablesHaveThePlayableMinimum) {
    const ContentTables& t = *_tables;
    // Most tables have lower bounds, so content can grow without touching this test. Grades and
    // breed cooldowns are exact, because other tests here rely on grades 1 to 5 and on cooldown
    // step 14 being the last.
    EXPECT_GE(t.GetCatAttrFurDic().Count(), 4u);
    EXPECT_GE(t.GetCatAttrBaseColorDic().Count(), 12u);
    EXPECT_GE(t.GetCatAttrPatternDic().Count(), 10u);
    EXPECT_GE(t.GetCatAttrPatternColorDic().Count(), 12u);
    EXPECT_GE(t.GetCatAttrEyeColorDic().Count(), 8u);
    EXPECT_GE(t.GetCatAttrAccessoryDic().Count(), 10u);
    EXPECT_GE(t.GetCatAttrPersonalityDic().Count(), 10u);
    EXPECT_EQ(t.GetCatAttrGradeDic().Count(), 5u);
    EXPECT_GE(t.GetCatPurebredDic().Count(), 4u);
    EXPECT_EQ(t.GetBreedCooldownDic().Count(), 14u);
    EXPECT_GE(t.GetShopGemInfoDic().Count(), 5u);
    EXPECT_FALSE(t.GetProhibitWordList().empty());
}

// What every attribute row carries: a positive index, a name and a grade of 1 to 5.
void ExpectNamedGradedRow(const CatAttrRow& r) {
    EXPECT_GT(r._index, 0) << r._name;
    EXPECT_FALSE(r._name.empty()) << r._index;
    EXPECT_TRUE(r._grade >= 1 && r._grade <= 5) << r._name << " grade " << r._grade;
}

void ExpectColorRow(const CatAttrColor& r) {
    // A colour row meets the common rules first, then each channel has to fit a byte.
    ExpectNamedGradedRow(r);
    for (int32_t channel : {r._red, r._green, r._blue})
        EXPECT_TRUE(channel >= 0 && channel <= 255) << r._name;
}

TEST_F(ShippedContentTest, AttributeRowsHaveNamesGradesAndAssetsOfTheScheme) {
    const ContentTables& t = *_tables;
    for (const CatAttrFur& r : t.GetCatAttrFurDic()) {
        ExpectNamedGradedRow(r);
        // Asset names are derived from the index, so renumbering a row without renaming its asset
        // fails: fur 2 must use "Cat_Fur_02".
        EXPECT_EQ(r._modeling, Numbered("Cat_Fur_", r._index));
    }
    for (const CatAttrBaseColor& r : t.GetCatAttrBaseColorDic()) ExpectColorRow(r);
    for (const CatAttrPattern& r : t.GetCatAttrPatternDic()) {
        ExpectNamedGradedRow(r);
        EXPECT_EQ(r._image, Numbered("pattern_", r._index));
    }
    for (const CatAttrPatternColor& r : t.GetCatAttrPatternColorDic()) ExpectColorRow(r);
    for (const CatAttrEyeColor& r : t.GetCatAttrEyeColorDic()) {
        ExpectNamedGradedRow(r);
        EXPECT_EQ(r._image, Numbered("eye_", r._index));
    }
    for (const CatAttrAccessory& r : t.GetCatAttrAccessoryDic()) {
        ExpectNamedGradedRow(r);
        EXPECT_EQ(r._modeling, Numbered("acc_", r._index));
        EXPECT_EQ(r._image, Numbered("acc_", r._index));
    }
    for (const CatAttrPersonality& r : t.GetCatAttrPersonalityDic()) {
        ExpectNamedGradedRow(r);
        EXPECT_TRUE(kCatVoiceKeys.contains(r._sound)) << r._name << " sounds " << r._sound;
    }
    for (int32_t grade = 1; grade <= 5; ++grade) {
        // The row at each index must hold that same grade, which lets a grade serve directly as
        // the lookup index.
        EXPECT_EQ(t.GetCatAttrGradeGrade(grade), grade);
        EXPECT_FALSE(t.GetCatAttrGradeName(grade).empty());
    }
}

TEST_F(ShippedContentTest, EveryPersonalitySoundIsADifferentCatVoice) {
    std::set<std::string> used;
    for (const CatAttrPersonality& r : _tables->GetCatAttrPersonalityDic()) used.insert(r._sound);
    // Equality of the sets works both ways: a voice that no personality uses fails just like a
    // sound outside the list.
    EXPECT_EQ(used, kCatVoiceKeys);
}

TEST_F(ShippedContentTest, PurebredsAndStarterCatNameExistingRows) {
    const ContentTables& t = *_tables;
    for (const CatPurebred& p : t.GetCatPurebredDic()) {
        // A purebred row always has the top grade and a count from 1 to 100.
        EXPECT_EQ(p._grade, 5) << p._name;
        EXPECT_GT(p._count, 0) << p._name;
        EXPECT_LE(p._count, 100) << p._name;
        EXPECT_FALSE(p._name.empty());
        // Each reference has to name an existing row. Row indexes are positive, so 0 cannot stand
        // for "none" here.
        EXPECT_TRUE(t.GetCatAttrPatternDic().Contains(p._pattern)) << p._name;
        EXPECT_TRUE(t.GetCatAttrEyeColorDic().Contains(p._eyeColorL)) << p._name;
        EXPECT_TRUE(t.GetCatAttrEyeColorDic().Contains(p._eyeColorR)) << p._name;
        EXPECT_TRUE(t.GetCatAttrPersonalityDic().Contains(p._personality)) << p._name;
    }
    // The starter cat is held to the same rule, with fur and base colour included.
    DefaultCat starter = t.GetDefaultCat();
    EXPECT_GE(starter._gen, 0);
    EXPECT_TRUE(t.GetCatAttrFurDic().Contains(starter._fur));
    EXPECT_TRUE(t.GetCatAttrBaseColorDic().Contains(starter._base_color));
    EXPECT_TRUE(t.GetCatAttrPatternDic().Contains(starter._pattern));
    EXPECT_TRUE(t.GetCatAttrEyeColorDic().Contains(starter._eye_color_l));
    EXPECT_TRUE(t.GetCatAttrEyeColorDic().Contains(starter._eye_color_r));
    EXPECT_TRUE(t.GetCatAttrPersonalityDic().Contains(starter._personality));
}

TEST_F(ShippedContentTest, EveryAccessoryHasOnePlacementOnEveryFur) {
    const ContentTables& t = *_tables;
    std::set<std::pair<int32_t, int32_t>> pairs;
    for (const Accessory& a : t.GetAccessoryDic()) {
        // The insertion reports false when the pair is already present, so a second row for
        // accessory 3 on fur 2 would fail at that row.
        EXPECT_TRUE(pairs.emplace(a._accIndex, a._ferIindex).second)
            << "accessory " << a._accIndex << " placed twice on fur " << a._ferIindex;
        EXPECT_TRUE(t.GetCatAttrAccessoryDic().Contains(a._accIndex)) << "row " << a._index;
        EXPECT_TRUE(t.GetCatAttrFurDic().Contains(a._ferIindex)) << "row " << a._index;
        // The placement row repeats the model and image of its accessory, so both tables have to
        // be edited together.
        EXPECT_EQ(a._modeling, t.GetCatAttrAccessoryModeling(a._accIndex)) << "row " << a._index;
        EXPECT_EQ(a._image, t.GetCatAttrAccessoryImage(a._accIndex)) << "row " << a._index;
        const std::set<std::string> bones = {"Bip01 Head", "Bip01 HeadNub", "Bip01 Spine1"};
        EXPECT_TRUE(bones.contains(a._bone)) << "row " << a._index << " bone " << a._bone;
    }
    // The loop above finds duplicates and dangling rows; this one finds gaps. With 10 accessories
    // and 4 furs there must be 40 placements.
    for (const CatAttrAccessory& accessory : t.GetCatAttrAccessoryDic()) {
        for (const CatAttrFur& fur : t.GetCatAttrFurDic()) {
            Accessory placement;
            // Only whether a placement was found matters here; the row copied out is not used.
            EXPECT_TRUE(t.FindAccessoryInfo(accessory._index, fur._index, placement))
                << accessory._name << " on " << fur._name;
        }
    }
}

TEST_F(ShippedContentTest, SatietyBandsCoverOneToTwentyFourWithoutGaps) {
    const ContentTables& t = *_tables;
    ASSERT_EQ(t.GetSatietyStepDic().Count(), 3u);
    // Each band has to start right after the previous one ends. With bands 1-8, 9-16 and 17-24,
    // for example, this value runs 1, 9, 17 and ends at 25.
    int32_t expectedMin = 1;
    int32_t expectedIndex = 1;  // RED, ORANGE, GREEN in order
    for (const SatietyStep& step : t.GetSatietyStepDic()) {
        EXPECT_EQ(step._index, expectedIndex++);
        EXPECT_EQ(step._time_min, expectedMin);
        EXPECT_GE(step._time_max, step._time_min);
        expectedMin = step._time_max + 1;
    }
    // One past the last band's end, so 25 means that the bands stop exactly at 24.
    EXPECT_EQ(expectedMin, 25);
    // Band indexes start at 1, which leaves 0 as the answer for a value outside every band.
    for (int32_t satiety = 1; satiety <= 24; ++satiety)
        EXPECT_NE(t.FindSatietyStepIndex(satiety), 0) << satiety;
    // A cat fed full is hungry (the first band) within a day.
    ASSERT_GT(t.SatietyTime(), 0);
    // The count was asserted to be 3 above, so there is a first record to take.
    const SatietyStep& hungry = t.GetSatietyStepDic().Records().front();
    EXPECT_LE(t.CalculateCurrentSatiety(24, 86400), hungry._time_max);
    // ... but a single feeding lifts a hungry cat out of that band.
    EXPECT_GT(t.CalculateFedSatiety(hungry._time_max), hungry._time_max);
}

TEST_F(ShippedContentTest, PricesAndTimesArePositive) {
    const ContentTables& t = *_tables;
    EXPECT_GT(t.GetShopLuckyBoxBuyValue(1), 0);           // the paid box
    EXPECT_GT(t.GetShopLuckyBoxTimerCatBoxMinute(2), 0);  // the free box
    // That is 1440 minutes, so the wait for the free box is at most one day.
    EXPECT_LE(t.GetShopLuckyBoxTimerCatBoxMinute(2), 24 * 60);
    EXPECT_EQ(t.GetShopLuckyBoxBuyValue(2), 0);
    for (const ShopGem& gem : t.GetShopGemInfoDic()) {
        EXPECT_GT(gem._gemAmount, 0) << gem._name;
        EXPECT_FALSE(gem._productId.empty()) << gem._name;
        EXPECT_FALSE(gem._price.empty()) << gem._name;
        EXPECT_FALSE(gem._name.empty());
    }
    // The table must keep an entry with the product id "test".
    EXPECT_TRUE(t.FindShopGemWithProductId("test").has_value());
    EXPECT_GT(t.BreedRegistrationFee(), 0);
    EXPECT_GT(t.PetshopRegistrationFee(), 0);
    // Both ends are excluded: 1 to 99 pass, while 0 and 100 fail.
    for (int32_t percent : {t.BreedCommissionPercent(), t.PetshopCommissionPercent()}) {
        EXPECT_TRUE(percent > 0 && percent < 100) << percent;
    }
    EXPECT_GT(t.BreedCooldownSec(), 0);
    EXPECT_GT(t.BreedCooldownSecPerValue(), 0);
    EXPECT_GT(t.GrowthSec(), 0);
    EXPECT_GT(t.GrowthSecPerValue(), 0);
    EXPECT_GT(t.CatFeedSatiety(), 0);
    EXPECT_GT(t.CatFeedBuyValue(), 0);
}

TEST_F(ShippedContentTest, CooldownLadderRunsFromOneMinuteToOneWeek) {
    const ContentTables& t = *_tables;
    int32_t expectedIndex = 1;
    // Starting from 0 makes the comparison below require a positive time of the first step too.
    int32_t previous = 0;
    for (const BreedCooldown& step : t.GetBreedCooldownDic()) {
        EXPECT_EQ(step._index, expectedIndex++);
        // Strictly longer each time, so two equal steps fail as well.
        EXPECT_GT(step._time, previous) << step._name;
        EXPECT_FALSE(step._name.empty());
        previous = step._time;
    }
    // With both ends fixed and strict growth between them, the other steps must lie between 60 and
    // 604800 seconds.
    EXPECT_EQ(t.GetBreedCooldownTime(1), 60);
    EXPECT_EQ(t.GetBreedCooldownTime(14), 7 * 24 * 3600);
}

TEST_F(ShippedContentTest, ProhibitedWordsAreWrittenInUpperCase) {
    for (const std::string& word : _tables->GetProhibitWordList()) {
        EXPECT_FALSE(word.empty());
        // The cast matters for words outside ASCII: a negative char passed to islower is undefined
        // behaviour.
        for (char c : word) EXPECT_FALSE(std::islower(static_cast<unsigned char>(c))) << word;
    }
    // The list has no lower-case letters, yet this lower-case name with digits after it must be
    // caught, while an ordinary name with digits must pass.
    EXPECT_TRUE(_tables->IsContainProhibitWord("admin123"));
    EXPECT_FALSE(_tables->IsContainProhibitWord("nabi1004"));
}

}  // namespace
}  // namespace Pawmark::Resource
