/*
 * Exercises the breeding market from the player's requests to the replies and transactions that
 * settle them. A request checks its conditions, remembers its arguments and sends; the tests then
 * hand replies or transactions to the handlers themselves. Handlers for the player's own
 * operations lean on those remembered arguments, so the matching request comes first wherever a
 * cat, price or duration is expected to change. Player state is shared by both halves: owned cats,
 * market entries and gems are set up before a call and read back after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/processor/CrossBreedProcessor.h"
#include "game/processor/MailProcessor.h"
#include "tests/game/processor/CareCatMarketTestWorld.h"

namespace Pawmark::Processor {
namespace {

using Common::CatSort;
using Common::ListCatType;
using Engine::JsonValue;

class CrossBreedProcessorTest : public Testing::CareCatMarketTestWorld {
protected:
    // The base world has to be up before Create can place the processor in it; the tests then add
    // the cats and gems they need.
    void SetUp() override {
        CareCatMarketTestWorld::SetUp();
        breed = Create<CrossBreedProcessor>();
    }

    // A breeding-market entry of another player.
    void AddMarketCat(int32_t serial, uint64_t price, const std::string& owner = "seller77") {
        player->SetCrossBreedCat(serial, 2, owner, 1, price);
    }

    // Keeps the order of the input, so one comparison checks both which cats were chosen and how
    // they were sorted.
    static std::vector<int32_t> Serials(const std::vector<GameData::OwnedCat*>& cats) {
        std::vector<int32_t> serials;
        for (const GameData::OwnedCat* cat : cats) serials.push_back(cat->_serial);
        return serials;
    }

    CrossBreedProcessor* breed = nullptr;
};

TEST_F(CrossBreedProcessorTest, EveryReplyHandlerOfItsOperationsIsCallableByName) {
    ExpectHandlersCallableByName(*breed, "CrossBreedProcessor");
}

TEST_F(CrossBreedProcessorTest, FirstProcessorStaysRegisteredUntilItIsDestroyed) {
    Pawmark::Testing::ExpectFirstInstanceRegisteredUntilDestroyed(*breed);
}

TEST_F(CrossBreedProcessorTest, ListRequestsGoUnsignedAndTheOperationsSigned) {
    // Enough for both the registration fee of 50 and the market price of 70, so no request below
    // is held back for lack of gems.
    player->SetPlayerGem(1000);
    AddOwnedCat(3);
    AddMarketCat(40, 70);

    breed->RequestGetCrossBreedCatList();
    JsonValue list = BodyOf(*LastSentTo("/get_breed_auction_cat_list"));
    EXPECT_EQ(list["user_id"].AsString(), kUserId);
    // An unsigned request carries neither a signature nor a protocol number, while the auction
    // request further down has both.
    EXPECT_TRUE(list["signature"].IsNone());
    EXPECT_TRUE(list["protocol"].IsNone());
    EXPECT_TRUE(SpinnerHeld(22));

    breed->RequestGetNearRelationCatList(40, ListCatType::CROSSBREED_CAT);
    // The data member is itself JSON text inside a string, hence the escaped quotes; the whole
    // body is compared, so an extra member would fail here.
    EXPECT_EQ(LastSentTo("/get_cat_near_relation")->body(), R"({"data":"{\"cat_serial_index\":40}"})");
    EXPECT_TRUE(SpinnerHeld(25));
    // The serial and the list kind are remembered at the request. The breeding request below
    // overwrites the serial, 40 becoming 3.
    EXPECT_EQ(breed->RequestCatSerial(), 40);
    EXPECT_EQ(breed->RequestCatType(), ListCatType::CROSSBREED_CAT);

    breed->RequestCrossBreedAddAuction(3, 120, 2);
    auto add = LastSentTo("/cat_breed_auction");
    ASSERT_TRUE(add);
    EXPECT_TRUE(SignedByPlayer(*add));
    EXPECT_EQ(BodyOf(*add)["protocol"].AsInt(), 6);
    // Compared as exact text, so the order of the members counts as well as their values.
    EXPECT_EQ(BuiltDataOf(*add), R"({"cat_serial_index":3,"price":120,"reg_day":2})");
    EXPECT_TRUE(SpinnerHeld(6));

    breed->RequestCrossBreedCancelAuction(3);
    auto cancel = LastSentTo("/cat_breed_auction_cancel");
    ASSERT_TRUE(cancel);
    EXPECT_TRUE(SignedByPlayer(*cancel));
    EXPECT_EQ(DataOf(*cancel)["cat_serial_index"].AsInt(), 3);
    EXPECT_TRUE(SpinnerHeld(7));

    breed->RequestCrossBreedBreeding(3, 40, ListCatType::CROSSBREED_CAT);
    auto breeding = LastSentTo("/cat_breed");
    ASSERT_TRUE(breeding);
    EXPECT_TRUE(SignedByPlayer(*breeding));
    EXPECT_EQ(BuiltDataOf(*breeding), R"({"cat_serial_index":3,"target_cat_serial_index":40})");
    EXPECT_TRUE(SpinnerHeld(8));
    EXPECT_EQ(breed->RequestCatSerial(), 3);
    // The success handler takes the two cats from these remembered serials, since the transaction
    // need not name them.
    EXPECT_EQ(breed->RequestTargetCatSerial(), 40);
}

TEST_F(CrossBreedProcessorTest, RegistrationChecksTheSerialThenTheFeeThenTheBreedingWait) {
    AddOwnedCat(3);
    // The wait is in place from the start, so with 49 gems two conditions fail at once and the
    // missing notice tells which one is checked first.
    player->SetOwnedCatCrossBreedWatingScheule(3, 600);
    player->SetPlayerGem(49);  // the fee is 50
    // Serial 0 is turned away without a request or a notice.
    breed->RequestCrossBreedAddAuction(0, 10, 1);
    breed->RequestCrossBreedAddAuction(3, 10, 1);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(NoticeText(), "") << "the gem check comes before the breeding-wait notice";

    // A balance equal to the fee is enough: the call now gets past the gem check and stops at the
    // wait, which does show a notice.
    player->SetPlayerGem(50);
    breed->RequestCrossBreedAddAuction(3, 10, 1);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(NoticeText(), Language(5016));
    // A refused registration leaves the remembered serial alone: cat 3 was tried twice, yet the
    // value is still 0.
    EXPECT_EQ(breed->RequestCatSerial(), 0);

    player->RemoveOwnedCatCrossBreedWatingScheule(3);
    breed->RequestCrossBreedAddAuction(3, 10, 1);
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(CrossBreedProcessorTest, BreedingNeedsTheStudPriceOfTheChosenCatFromItsOwnList) {
    AddOwnedCat(3);
    // The two partners have different prices in different lists, 80 for the owned cat and 70 for
    // the market cat; 60 gems cover neither.
    AddOwnedCat(4)->_price = 80;
    AddMarketCat(40, 70);
    player->SetPlayerGem(60);
    breed->RequestCrossBreedBreeding(3, 40, ListCatType::CROSSBREED_CAT);
    breed->RequestCrossBreedBreeding(3, 4, ListCatType::MY_CAT);
    EXPECT_TRUE(Sent().empty());

    // A cat that is not in the named list, or a list of another kind, costs nothing here.
    breed->RequestCrossBreedBreeding(3, 4, ListCatType::CROSSBREED_CAT);
    // Cat 40 costs 70 as a market cat, but under this list kind no price is looked up, so 60 gems
    // do not stop the request.
    breed->RequestCrossBreedBreeding(3, 40, ListCatType::PETSHOP_USER_CAT);
    EXPECT_EQ(Sent().size(), 2u);

    // Exactly the price is enough, so this request joins the two already sent.
    player->SetPlayerGem(70);
    breed->RequestCrossBreedBreeding(3, 40, ListCatType::CROSSBREED_CAT);
    EXPECT_EQ(Sent().size(), 3u);
}

TEST_F(CrossBreedProcessorTest, MarketReplyReplacesTheListWithEveryEntryAndReleasesItsKey) {
    // An entry from before the reply; it has to be gone afterwards, which a list that merely grew
    // would not show.
    AddMarketCat(99, 5);
    breed->RequestGetCrossBreedCatList();
    // The first entry is complete. The second has empty genes and no feeding time, parents or
    // children, and must still be listed.
    Reply(LastSentTo("/get_breed_auction_cat_list"), 200,
          R"({"result":{"cat_info":{"cat_list":[
        {"cat_serial_index":41,"generation":3,"genes":"1|2|3|4|5|6|7|8|9|10|11|12|13","owner_user_id":"seller77",
         "last_feed_time":")" +
              TimeText(-60) + R"(","cooltime_index":2,"price":150,
         "expired_date":")" +
              TimeText(7200) + R"(","parents":[11,12],"children":[50]},
        {"cat_serial_index":42,"generation":1,"genes":"","owner_user_id":")" +
              std::string(kUserId) + R"(",
         "cooltime_index":1,"price":20,"expired_date":")" +
              TimeText(60) + R"("}]}}})");
    const auto& market = player->GetCrossBreedCatList();
    ASSERT_EQ(market.size(), 2u);
    EXPECT_EQ(market[0]->_serial, 41);
    EXPECT_EQ(market[0]->_price, 150u);
    EXPECT_EQ(market[0]->_crossBreedSpeed, 2);
    EXPECT_TRUE(market[0]->_remainScheule._active);
    // The expiry date arrives as a point in time and is turned into the seconds left, here 7200.
    EXPECT_EQ(market[0]->_remainScheule.GetRemainTime(), 7200);
    EXPECT_EQ(*market[0]->_parentsList, (std::vector<int32_t>{11, 12}));
    EXPECT_EQ(market[1]->_serial, 42) << "the player's own entries are listed too";
    EXPECT_FALSE(SpinnerHeld(22));

    player->GetCrossBreedCatList();
    // A reply without cat_list counts as an empty market and clears the two entries of the reply
    // before it.
    breed->ParsingGetBreedAuctionCatList(Json(R"({"result":{"cat_info":{}}})"));
    EXPECT_TRUE(player->GetCrossBreedCatList().empty());
}

// Each owned cat breaks at most one rule, so a wrong result points at the rule that failed. Cats
// 1, 5 and 6 are left, with generations 3, 1 and 2.
TEST_F(CrossBreedProcessorTest, NearRelationReplyDecidesThePartnersWithTheOtherRules) {
    AddOwnedCat(0);  // the starter serial is never a partner
    AddOwnedCat(1)->_gen = 3;
    AddOwnedCat(2)->_crossBreeding = true;  // on the market
    AddOwnedCat(3);
    player->SetOwnedCatCrossBreedWatingScheule(3, 30);  // still resting
    AddOwnedCat(4);
    // A growth time of 0 seconds has run out but is still active, and that alone keeps the cat
    // out.
    player->SetOwnedCatGrowthScheule(4, 0);  // grown but not confirmed
    AddOwnedCat(5)->_gen = 1;
    AddOwnedCat(6)->_gen = 2;
    player->SetOwnedCatCrossBreedWatingScheule(6, 10);  // wait over by now
    AddOwnedCat(7);                                     // a near relative

    breed->RequestGetNearRelationCatList(40, ListCatType::CROSSBREED_CAT);
    Reply(LastSentTo("/get_cat_near_relation"), 200, R"({"near_relation_cat_serial_index_list":[7,12]})");
    EXPECT_EQ(player->GetNearRelationCatList(), (std::vector<int32_t>{7, 12}));
    EXPECT_FALSE(SpinnerHeld(25));
    // Ten seconds end the wait of cat 6 but leave cat 3 with 20 of its 30, so a wait counts by its
    // remaining time and not by having been set.
    AdvanceSeconds(10);

    // With true the lowest generation comes first: 5, 6, 1 for generations 1, 2, 3. With false the
    // order is reversed.
    EXPECT_EQ(Serials(breed->GetPartnerCandidates(CatSort::GEN, true)), (std::vector<int32_t>{5, 6, 1}));
    EXPECT_EQ(Serials(breed->GetPartnerCandidates(CatSort::GEN, false)), (std::vector<int32_t>{1, 6, 5}));

    breed->ParsingGetNearRelationCatList(Json("{}"));
    EXPECT_TRUE(player->GetNearRelationCatList().empty());
    // An answer without a list empties the stored relatives, so cat 7 joins 1, 5 and 6.
    EXPECT_EQ(breed->GetPartnerCandidates(CatSort::GEN, true).size(), 4u);
}

TEST_F(CrossBreedProcessorTest, RegistrationAppliedFlagsTheCatWithItsPriceAndDaysAndTakesTheFee) {
    player->SetPlayerGem(80);
    // Records the calls made to it, so the test can see that a registration makes the game pick an
    // available cat again.
    auto* gameManager = Create<Testing::GameManager>();
    AddOwnedCat(3);
    // The transaction below is given no cat, price or days; the handler has only what this request
    // remembered, so the two must stay in this order.
    breed->RequestCrossBreedAddAuction(3, 120, 2);
    breed->ParsingResultSuccessCrossBreedAddAuction(Transaction(6));
    const GameData::OwnedCat* cat = player->GetOwnedCatWithSerial(3);
    ASSERT_NE(cat, nullptr) << "a registered cat stays the player's";
    EXPECT_TRUE(cat->_crossBreeding);
    EXPECT_EQ(cat->_price, 120u);
    EXPECT_TRUE(cat->_remainScheule._active);
    EXPECT_EQ(cat->_remainScheule.GetRemainTime(), 2 * 86400);
    // 80 gems less the fee of 50. The asking price of 120 is what a partner would pay and is not
    // charged to the owner.
    EXPECT_EQ(player->GetPlayerGem(), 30u);
    EXPECT_EQ(gameManager->calls, std::vector<std::string>{"LoadFirstAvailableCat"});

    breed->RequestCrossBreedCancelAuction(3);
    // Puts the same cat on the market list with a running countdown, so that the cancellation has
    // a second copy to update besides the owned cat.
    player->SetCrossBreedCat(*cat);
    player->SetCrossBreedCatRemainScheule(3, 500);
    breed->ParsingResultSuccessCrossBreedCancelAuction(Transaction(7));
    EXPECT_FALSE(cat->_crossBreeding);
    EXPECT_EQ(cat->_price, 0u);
    // The market entry stays in the list; what ends is its countdown.
    EXPECT_FALSE(player->GetCrossBreedCatWithSerial(3)->_remainScheule._active);
    EXPECT_EQ(player->GetPlayerGem(), 30u) << "the fee is not returned";
}

TEST_F(CrossBreedProcessorTest, BreedingWithAMarketCatPaysItsPriceRemovesItAndAddsTheKitten) {
    player->SetPlayerGem(100);
    // The second argument is the cat's row in the table of waits. The tests here meet row 1 with
    // 60 seconds, row 2 with 600 and row 3 with 3600.
    AddOwnedCat(3, 2);
    AddMarketCat(40, 70);
    breed->RequestCrossBreedBreeding(3, 40, ListCatType::CROSSBREED_CAT);
    breed->ParsingResultSuccessCrossBreedBreeding(Transaction(8, R"({"target_user_id":"seller77",
        "cat_info":{"cat_serial_index":60,"generation":3,"owner_user_id":"tester01","cooltime_index":1,
                    "genes":"1|1|1|1|1|1|1|1|1|1|1|1|1","growth_done_time":"","parents":[3,40]}})"));
    const GameData::OwnedCat* partner = player->GetOwnedCatWithSerial(3);
    // The wait is taken from the current row before the cat moves on to the next: row 2 gives 600
    // seconds, and only then does the row become 3.
    EXPECT_EQ(partner->_crossBreedWatingScheule.GetRemainTime(), 600) << "the wait of row 2";
    EXPECT_EQ(partner->_crossBreedSpeed, 3);
    // Another player's cat leaves the market list altogether, unlike the player's own cat in the
    // next test, whose entry remains.
    EXPECT_EQ(player->GetCrossBreedCatWithSerial(40), nullptr);
    EXPECT_EQ(player->GetPlayerGem(), 30u);
    const GameData::OwnedCat* kitten = player->GetOwnedCatWithSerial(60);
    ASSERT_NE(kitten, nullptr);
    EXPECT_FALSE(kitten->_growthScheule._active) << "no growth time: an adult at once";
    EXPECT_EQ(*kitten->_parentsList, (std::vector<int32_t>{3, 40}));
    EXPECT_TRUE(SoundPlaying("ef_0702.mp3"));
}

TEST_F(CrossBreedProcessorTest, BreedingWithOwnRegisteredCatEndsItsRegistrationAndStartsBothCooldowns) {
    player->SetPlayerGem(100);
    AddOwnedCat(3, 3);  // the last row stays the last row
    AddOwnedCat(4, 7);  // a row the table does not have
    // Sets the price on the owned cat. With MY_CAT the cost is read there, so 25 gems are due even
    // though the cat is the player's own.
    player->SetOwnedCatCrossBreedState(4, true, 25);
    player->SetCrossBreedCat(*player->GetOwnedCatWithSerial(4));
    player->SetCrossBreedCatRemainScheule(4, 900);
    breed->RequestCrossBreedBreeding(3, 4, ListCatType::MY_CAT);
    // No cat_info in this transaction, and both cooldowns must start all the same.
    breed->ParsingResultSuccessCrossBreedBreeding(Transaction(8));

    const GameData::OwnedCat* partner = player->GetOwnedCatWithSerial(3);
    const GameData::OwnedCat* chosen = player->GetOwnedCatWithSerial(4);
    EXPECT_EQ(partner->_crossBreedWatingScheule.GetRemainTime(), 3600);
    // Row 3 is used for the wait but not advanced, as there is no row after it.
    EXPECT_EQ(partner->_crossBreedSpeed, 3);
    EXPECT_FALSE(chosen->_crossBreeding);
    EXPECT_EQ(chosen->_price, 0u);
    EXPECT_FALSE(player->GetCrossBreedCatWithSerial(4)->_remainScheule._active);
    // An unknown row gives a wait of 0 seconds that is nevertheless active, and the row number 7
    // is kept as it was.
    EXPECT_TRUE(chosen->_crossBreedWatingScheule._active);
    EXPECT_EQ(chosen->_crossBreedWatingScheule.GetRemainTime(), 0);
    EXPECT_EQ(chosen->_crossBreedSpeed, 7);
    EXPECT_EQ(player->GetPlayerGem(), 75u);
}

TEST_F(CrossBreedProcessorTest, RefusedBreedingOfACatThatLeftTheMarketReloadsTheMarket) {
    breed->ParsingResultFailCrossBreedBreeding(Transaction(8, R"({"error_result":9})"));
    // Error 9 is answered with a notice and a fresh market list instead of the error popup;
    // INT_MIN is what ErrorPopupCode gives when no popup is open.
    EXPECT_EQ(NoticeText(), Language(5007));
    EXPECT_TRUE(LastSentTo("/get_breed_auction_cat_list"));
    EXPECT_EQ(ErrorPopupCode(), INT_MIN);

    breed->ParsingResultFailCrossBreedBreeding(Transaction(8, R"({"error_result":4})"));
    EXPECT_EQ(ErrorPopupCode(), 4);
    // Closes the popup with code 4, so the INT_MIN below shows that refusals without an
    // error_result open none.
    Interface()->HideNetworkErrorPopup();
    breed->ParsingResultFailCrossBreedBreeding(Transaction(8));
    breed->ParsingResultFailCrossBreedAddAuction(Transaction(6));
    EXPECT_EQ(ErrorPopupCode(), INT_MIN);
    breed->ParsingResultFailCrossBreedAddAuction(Transaction(6, R"({"error_result":2})"));
    EXPECT_EQ(ErrorPopupCode(), 2);
    // An error_result that is not a number still opens the popup, with its code read as 0.
    breed->ParsingResultFailCrossBreedCancelAuction(Transaction(7, R"({"error_result":"x"})"));
    EXPECT_EQ(ErrorPopupCode(), 0);
}

TEST_F(CrossBreedProcessorTest, OwnerOfTheChosenCatIsToldAndReloadsTheMailEitherWay) {
    // The mail is reloaded through the registered MailProcessor, so one has to exist for the
    // request to be sent.
    Create<MailProcessor>();
    AddOwnedCat(4, 1);
    player->SetOwnedCatCrossBreedState(4, true, 25);
    // Here the player is the target and someone else is the sender, so the handler takes the cat
    // from the transaction; nothing was requested or remembered on this side.
    breed->NofitySuccessCrossBreedBreeding(
        Transaction(8, R"({"target_user_id":"tester01","target_cat_serial_index":4})", "breeder9"));
    const GameData::OwnedCat* cat = player->GetOwnedCatWithSerial(4);
    EXPECT_FALSE(cat->_crossBreeding);
    // The owner's cat goes through the same step as a partner: row 1 gives 60 seconds, then the
    // row becomes 2.
    EXPECT_EQ(cat->_crossBreedWatingScheule.GetRemainTime(), 60);
    EXPECT_EQ(cat->_crossBreedSpeed, 2);
    EXPECT_EQ(NoticeText(), Language(5008));
    EXPECT_TRUE(SoundPlaying("ef_1103.mp3"));
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_TRUE(LastSentTo("/get_message_info"));

    // Closes the first notice; otherwise the empty text below could not show that a cat the player
    // lacks brings no new one.
    Interface()->HideModalessPopup();
    breed->NofitySuccessCrossBreedBreeding(
        Transaction(8, R"({"target_user_id":"tester01","target_cat_serial_index":77})", "breeder9"));
    EXPECT_EQ(NoticeText(), "");
    EXPECT_EQ(Sent().size(), 2u) << "the mail is reloaded even for a cat that is not owned";
    EXPECT_TRUE(Interface()->SpinnerKeySet().count(8) == 0);
}

}  // namespace
}  // namespace Pawmark::Processor
