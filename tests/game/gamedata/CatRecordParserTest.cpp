/*
 * Feeds server-style JSON records to CatRecordParser and reads the results back from the player
 * state. ServerText writes a time as an offset in seconds from the fixture's clock, so countdowns
 * can be compared with exact numbers. Which list or entry a record reaches depends on what the
 * state already holds: the player's name, the owned cats and the received mails. Tests therefore
 * set those up before parsing.
 */
#include <gtest/gtest.h>

#include "engine/base/JsonValue.h"
#include "game/gamedata/CatRecordParser.h"
#include "tests/game/gamedata/PlayerStateFixture.h"
#include "tests/game/resource/LogCapture.h"

namespace Pawmark::GameData {
namespace {

using Engine::JsonValue;
using Helper::DateTime;
using Pawmark::Testing::LogCapture;
using Testing::PlayerStateFixture;

// Bad text marks the test as failed but still returns an empty object, so a typing slip in a
// record is reported with its text instead of ending the run.
JsonValue Json(const std::string& text) {
    std::optional<JsonValue> value = JsonValue::Parse(text);
    if (!value) {
        ADD_FAILURE() << "not JSON: " << text;
        return JsonValue::MakeObject();
    }
    return std::move(*value);
}

class CatRecordParserTest : public PlayerStateFixture {
protected:
    // Pet shop offers are sorted by comparing their owner with this name, capital letter included.
    void SetUp() override { _state.SetPlayerName("Nabi"); }
};

TEST_F(CatRecordParserTest, LoginRecordFillsTheOwnCat) {
    const JsonValue record =
        Json(R"({"cat_serial_index":41,"generation":2,"genes":"3|2|5|6|1|4|2|7|3|0|9|1|2",
        "owner_user_id":"Nabi","last_feed_time":")" +
             ServerText(-7200) + R"(","satiety":20,"cooltime_index":3,
        "next_available_breed_time":")" +
             ServerText(600) + R"(","growth_done_time":"","parents":[11,12],"children":[50]})");
    EXPECT_EQ(CatRecordParser::ParseOwnedCat(_state, record), 41);
    const OwnedCat* cat = _state.GetOwnedCatWithSerial(41);
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->_gen, 2);
    EXPECT_EQ(cat->_crossBreedSpeed, 3);
    EXPECT_EQ(cat->_ownerUserName, "Nabi");
    // The tenth gene piece is 0, so the right eye takes the 3 of the ninth.
    EXPECT_EQ(cat->_rightEyeTexture, 3);
    EXPECT_EQ(cat->_subAccessary, 2);
    EXPECT_EQ(cat->_satiety, 20);
    EXPECT_EQ(cat->_lastFeedTime, _clock.Now().AddSeconds(-7200));
    // Fed 7200 seconds ago at one point per 3600 seconds, the cat has lost 2 of its 20 points. The
    // stored satiety stays 20; only the current value is worked out.
    EXPECT_EQ(cat->GetCurrentSatiety(3600), 18);
    EXPECT_TRUE(cat->_crossBreedWatingScheule._active);
    EXPECT_EQ(cat->_crossBreedWatingScheule._remainTime, 600);
    EXPECT_FALSE(cat->_growthScheule._active);  // "" sets no growth countdown
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(*cat->_parentsList, (CatSerialList{11, 12}));
    EXPECT_EQ(*cat->_childrenList, (CatSerialList{50}));
}

TEST_F(CatRecordParserTest, RecordWithoutFeedTimeOrGenesKeepsZeros) {
    LogCapture log;
    const JsonValue record = Json(R"({"cat_serial_index":42,"generation":1,"genes":"","satiety":20,
        "parents":[3,"x"],"growth_done_time":")" +
                                  ServerText(3600) + R"("})");
    CatRecordParser::ParseOwnedCat(_state, record);
    const OwnedCat* cat = _state.GetOwnedCatWithSerial(42);
    ASSERT_NE(cat, nullptr);
    // Satiety and feeding time are set together, so without a readable time the 20 in the record
    // is dropped as well.
    EXPECT_EQ(cat->_satiety, 0);  // the satiety setter fails as a whole
    EXPECT_EQ(cat->_lastFeedTime, DateTime());
    EXPECT_EQ(cat->_grade, 0);
    EXPECT_EQ(cat->_breed, 0);
    EXPECT_EQ(cat->_ownerUserName, "");
    // The failed feeding time does not stop the parser: the growth time is still read.
    EXPECT_EQ(cat->_growthScheule._remainTime, 3600);
    EXPECT_EQ(*cat->_parentsList, (CatSerialList{3, 0}));  // a non-integer element reads as 0
    EXPECT_TRUE(log.ContainsPart("Date Time Convert Error"));
}

TEST_F(CatRecordParserTest, PetShopOffersSplitByTheExactOwnerName) {
    // Holds the shared end of three records and starts with a comma, since each test record
    // supplies its own serial and owner in front. The price is the largest unsigned 64-bit number,
    // which would be changed by a trip through a signed integer or a double.
    const std::string rest =
        R"(,"generation":1,"genes":"2|1|1|1","last_feed_time":")" + ServerText(0) +
        R"(","satiety":9,"cooltime_index":2,"price":18446744073709551615,"expired_date":")" +
        ServerText(86400) + R"(","parents":[4],"children":[5,6]})";
    CatRecordParser::ParsePetShopCat(_state, Json(R"({"cat_serial_index":1,"owner_user_id":"Nabi")" + rest));
    CatRecordParser::ParsePetShopCat(_state, Json(R"({"cat_serial_index":2,"owner_user_id":"nabi")" + rest));
    CatRecordParser::ParsePetShopCat(_state, Json(R"({"cat_serial_index":3,"owner_user_id":"Mimi")" + rest));
    ASSERT_EQ(_state.GetPetShopMyCatList().size(), 1u);
    ASSERT_EQ(_state.GetPetShopUserCatList().size(), 2u);
    // Each list's entry takes every part of the record.
    for (const PetShopCat* offer :
         {_state.GetPetShopMyCatWithSerial(1), _state.GetPetShopUserCatWithSerial(3)}) {
        // Stops here if the lookup found nothing, because the checks below dereference the offer.
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->_price, 18446744073709551615ull) << offer->_serial;
        EXPECT_EQ(offer->_satiety, 9) << offer->_serial;
        EXPECT_EQ(offer->_breed, 1) << offer->_serial;
        EXPECT_EQ(offer->_remainScheule._remainTime, 86400) << offer->_serial;
        EXPECT_EQ(*offer->_parentsList, (CatSerialList{4})) << offer->_serial;
        EXPECT_EQ(*offer->_childrenList, (CatSerialList{5, 6})) << offer->_serial;
    }
    // "nabi" is not "Nabi", so this offer counts as another user's and must not appear in the
    // player's own list.
    EXPECT_NE(_state.GetPetShopUserCatWithSerial(2), nullptr);  // differs only in letter case
    EXPECT_EQ(_state.GetPetShopMyCatWithSerial(2), nullptr);
}

TEST_F(CatRecordParserTest, BreedingMarketOfferDropsTheFeedingTime) {
    CatRecordParser::ParseCrossBreedCat(_state, Json(R"({"cat_serial_index":9,"generation":3,"genes":"1|2",
        "owner_user_id":"Mimi","last_feed_time":")" + ServerText(-60) +
                                                     R"(","satiety":20,"cooltime_index":4,"price":250,
        "expired_date":")" + ServerText(120) + R"(","parents":[1],"children":[2,3]})"));
    const CrossBreedCat* offer = _state.GetCrossBreedCatWithSerial(9);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->_price, 250u);
    // The record carries a satiety of 20 and a valid feeding time, yet both stay at their
    // defaults. The same fields in a pet shop record are kept.
    EXPECT_EQ(offer->_satiety, 0);
    EXPECT_EQ(offer->_lastFeedTime, DateTime());
    EXPECT_EQ(offer->_remainScheule._remainTime, 120);
    EXPECT_EQ(offer->_childrenList->size(), 2u);
}

TEST_F(CatRecordParserTest, OwnCatsOnTheBreedingMarketAreMarked) {
    // The list only marks cats that are already owned, so cat 5 is added first.
    _state.SetOwnedCat(5, 1, "Nabi", 1);
    CatRecordParser::ParseBreedAuctionCatList(_state,
                                              Json(R"({"5":{"expired_date":")" + ServerText(300) +
                                                   R"(","price":80},"77":{"expired_date":"","price":1}})"));
    const OwnedCat* cat = _state.GetOwnedCatWithSerial(5);
    EXPECT_TRUE(cat->_crossBreeding);
    EXPECT_EQ(cat->_price, 80u);
    EXPECT_EQ(cat->_remainScheule._remainTime, 300);
    // The keys are cat serials, and 77 belongs to no owned cat: it is passed over, not created.
    EXPECT_EQ(_state.GetOwnedCatWithSerial(77), nullptr);
    // The player's only cat is on the market, so none is available and the result is -1.
    EXPECT_EQ(_state.GetFirstAvailableOwnedCatSerial(), -1);
}

TEST_F(CatRecordParserTest, MailAndPedigreeCats) {
    // ParseMailCat fills an existing mail, found by the mail's serial 3. The cat's own serial, 60,
    // is stored separately.
    _state.SetReceiveMail(3, 2, "Mimi", "2026-02-28 09:00:00", 475);
    CatRecordParser::ParseMailCat(_state, 3, Json(R"({"cat_serial_index":60,"generation":2,"cooltime_index":5,
        "genes":"4|3|2|1","parents":[8],"children":[]})"));
    const ReceiveMail* mail = _state.GetReceiveMailWithSerial(3);
    EXPECT_EQ(mail->_catSerial, 60);
    EXPECT_EQ(mail->_crossBreedSpeed, 5);
    // Follows the fourth gene piece, as it does for owned cats.
    EXPECT_EQ(mail->_acquireCount, 1);
    EXPECT_EQ(*mail->_parentsList, (CatSerialList{8}));

    CatRecordParser::ParsePedigreeMainCat(_state, Json(R"({"cat_serial_index":60,"generation":2,
        "genes":"4|3|2|1|1|1|1|1|2|0|3|0|0","parents":[8,9],"children":[61]})"));
    EXPECT_EQ(_state.GetPedigreeMainCatInfo()->_serial, 60);
    EXPECT_EQ(_state.GetPedigreeMainCatInfo()->_rightEyeTexture, 2);
    // The first object maps a relative's serial to its gene text, and the second names the kittens
    // that are still growing.
    CatRecordParser::ParsePedigreeRelatives(_state, Json(R"({"8":"3|1|1|1","9":"2|2|2|2","61":"1|4|4|4"})"),
                                            Json(R"({"61":true})"));
    // Parents 8 and 9 and child 61 all go into the one dictionary, whatever its name suggests.
    EXPECT_EQ(_state.GetPedigreeChildCatDic().Count(), 3u);
    EXPECT_EQ(_state.GetPedigreeChildCatWithSerial(9)->_breed, 2);
    // The text "1|4|4|4" would give breed 4, but a growing kitten's genes are not applied, so the
    // fields stay 0.
    EXPECT_EQ(_state.GetPedigreeChildCatWithSerial(61)->_breed, 0);  // a kitten still growing
    EXPECT_EQ(_state.GetPedigreeChildCatWithSerial(61)->_acquireCount, 0);
}

}  // namespace
}  // namespace Pawmark::GameData
