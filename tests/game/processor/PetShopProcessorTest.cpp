/*
 * Drives the cat market and cat box operations of one processor against a player, recorded web
 * requests and popups supplied by the base world. A typical test first issues a Request call,
 * which checks the player's state, sends a request and leaves its arguments on the processor. It
 * then passes a block transaction straight to the matching ParsingResult or Notify handler, which
 * changes the player's cats, offers and gems. That order matters, because many transactions here
 * carry little more than their protocol number and the handler falls back on what the last request
 * stored. Gems are taken in the success handlers, not when a request is sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/particles/ParticleRegistration.h"
#include "game/effect/EffectManager.h"
#include "game/processor/MailProcessor.h"
#include "game/processor/PetShopProcessor.h"
#include "tests/game/processor/CareCatMarketTestWorld.h"

namespace Pawmark::Processor {
namespace {

using Engine::JsonValue;

// Adds the effect manager and the processor under test to the market world. The test bodies share
// one processor, so arguments remembered from one request stay in place for the handlers called
// after it.
class PetShopProcessorTest : public Testing::CareCatMarketTestWorld {
protected:
    void SetUp() override {
        CareCatMarketTestWorld::SetUp();
        // The box effects are particle templates: they end (and call back) when their particles stop.
        Engine::ParticleRegistration::RegisterAll();
        // Effect state is static and would carry over from an earlier test, so it is reset before
        // the processor exists and again in TearDown.
        Effect::EffectManager::ResetInstanceState();
        shop = Create<PetShopProcessor>();
    }

    // Another player's cat on sale.
    void AddUserOffer(int32_t serial, uint64_t price) {
        player->SetPetShopUserCat(serial, 2, "seller77", 1, price);
    }

    void TearDown() override {
        CareCatMarketTestWorld::TearDown();
        Effect::EffectManager::ResetInstanceState();
    }

    // Set anew in SetUp for each test; the fixture itself never deletes it.
    PetShopProcessor* shop = nullptr;
};

TEST_F(PetShopProcessorTest, EveryReplyHandlerOfItsOperationsIsCallableByName) {
    ExpectHandlersCallableByName(*shop, "PetShopProcessor");
}

TEST_F(PetShopProcessorTest, FirstProcessorStaysRegisteredUntilItIsDestroyed) {
    Pawmark::Testing::ExpectFirstInstanceRegisteredUntilDestroyed(*shop);
}

TEST_F(PetShopProcessorTest, RequestsCarryTheirBodiesAndSpinnerKeys) {
    // Requests compare the balance with the cost but take nothing, so 1000 gems pass every check
    // below: the fee of 30, the offer at 90 and the box at 300 twice.
    player->SetPlayerGem(1000);
    AddOwnedCat(3);
    AddUserOffer(40, 90);

    shop->RequestGetPetShopCatList();
    const JsonValue list = BodyOf(*LastSentTo("/get_auction_cat_list"));
    EXPECT_EQ(list["user_id"].AsString(), kUserId);
    // Reading the market list changes nothing, so its body has neither signature nor protocol. It
    // still holds a spinner key of its own, 21.
    EXPECT_TRUE(list["signature"].IsNone());
    EXPECT_TRUE(list["protocol"].IsNone());
    EXPECT_TRUE(SpinnerHeld(21));

    // One expected request. The protocol number doubles as the spinner key, and data is compared
    // as text, so the order of the JSON members counts as well as their values.
    struct Expected {
        const char* path;
        int32_t protocol;
        const char* data;
    };
    shop->RequestPetShopAddAuction(3, 500, 3);
    // Cat 8 is neither owned nor on sale here, yet the cancellation is sent: this request does not
    // check the offer first.
    shop->RequestPetShopCancelAuction(8);
    shop->RequestPetShopBuyAuction(40);
    shop->RequestCatBoxOpen(1);
    shop->RequestFreeCatBoxOpen();
    shop->RequestCatBoxSend(1, "friend42");
    const Expected expected[] = {
        {"/cat_auction", 3, R"({"cat_serial_index":3,"price":500,"reg_day":3})"},
        {"/cat_auction_cancel", 4, R"({"cat_serial_index":8})"},
        {"/cat_auction_buy", 5, R"({"cat_serial_index":40})"},
        {"/cat_box_open", 11, R"({"default_check_data":"/cat_box_open"})"},
        {"/cat_timer_box_open", 20, R"({"default_check_data":"/cat_timer_box_open"})"},
        {"/cat_box_send", 12, R"({"target_user_id":"friend42"})"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.path);
        // The lookup goes by path, so the loop can inspect the requests after all of them were
        // sent.
        auto request = LastSentTo(e.path);
        ASSERT_TRUE(request);
        const JsonValue body = BodyOf(*request);
        EXPECT_EQ(body["user_id"].AsString(), kUserId);
        EXPECT_EQ(body["protocol"].AsInt(), e.protocol);
        EXPECT_EQ(BuiltDataOf(*request), e.data);
        EXPECT_TRUE(SignedByPlayer(*request));
        EXPECT_TRUE(SpinnerHeld(e.protocol));
    }
    // The market list plus the six operations.
    EXPECT_EQ(Sent().size(), 7u);
    // The remembered serial went from 3 to 8 to 40, so the last request to set it wins. Price and
    // days still come from the registration, because the later requests leave them alone.
    EXPECT_EQ(shop->RequestCatSerial(), 40);
    EXPECT_EQ(shop->RequestPrice(), 500u);
    EXPECT_EQ(shop->RequestDay(), 3);
    EXPECT_EQ(shop->RequestBoxIndex(), 1);
    EXPECT_EQ(shop->RequestTargetUserId(), "friend42");
}

TEST_F(PetShopProcessorTest, RefusedChecksSendNothing) {
    AddOwnedCat(3);
    // Puts cat 3 into a breeding wait, which is a second reason to refuse its registration once
    // the gems suffice.
    player->SetOwnedCatCrossBreedWatingScheule(3, 600);
    AddUserOffer(40, 90);
    player->SetPlayerGem(29);  // the fee is 30, the offer 90, the paid box 300

    // Serial 0 stands for no cat, and the refusal is silent.
    shop->RequestPetShopAddAuction(0, 10, 1);
    shop->RequestPetShopAddAuction(3, 10, 1);
    EXPECT_EQ(NoticeText(), "") << "the gem check comes before the breeding-wait notice";
    shop->RequestPetShopBuyAuction(40);
    shop->RequestPetShopBuyAuction(41);  // not on sale
    shop->RequestCatBoxOpen(1);
    shop->RequestCatBoxSend(1, "friend42");
    EXPECT_TRUE(Sent().empty());

    // With 100 gems the fee of 30 is covered, so the registration now gets as far as the breeding
    // wait and shows its notice.
    player->SetPlayerGem(100);
    shop->RequestPetShopAddAuction(3, 10, 1);
    EXPECT_EQ(NoticeText(), Language(5006));
    shop->RequestPetShopBuyAuction(41);
    EXPECT_TRUE(Sent().empty());
    // A refused request leaves the remembered serial untouched, so a later handler cannot pick up
    // a cat that was never requested.
    EXPECT_EQ(shop->RequestCatSerial(), 0);

    // The counter-check: the same offer at 90 passes with 100 gems, so only the balance stopped it
    // before.
    shop->RequestPetShopBuyAuction(40);
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(PetShopProcessorTest, MarketReplySplitsTheOffersByOwnerAndReplacesBothLists) {
    // Offers 90 and 91 are missing from the reply below. Finding one entry in each list afterwards
    // shows that the lists are replaced and not merged.
    player->SetPetShopMyCat(90, 1, kUserId, 1, 5);
    AddUserOffer(91, 5);
    shop->RequestGetPetShopCatList();
    // Cat 41 belongs to another seller and cat 42 to the player. Cat 42 also has empty genes and
    // neither a feeding time nor children, and it must still be accepted.
    Reply(LastSentTo("/get_auction_cat_list"), 200,
          R"({"result":{"cat_info":{"cat_list":[
        {"cat_serial_index":41,"generation":2,"genes":"1|2|3|4|5|6|7|8|9|10|11|12|13","owner_user_id":"seller77",
         "last_feed_time":")" +
              TimeText(-60) + R"(","satiety":12,"cooltime_index":2,"price":4000000000,
         "expired_date":")" +
              TimeText(3600) + R"(","children":[55]},
        {"cat_serial_index":42,"generation":1,"genes":"","owner_user_id":")" +
              std::string(kUserId) + R"(",
         "satiety":3,"cooltime_index":1,"price":20,"expired_date":")" +
              TimeText(60) + R"("}]}}})");
    ASSERT_EQ(player->GetPetShopUserCatList().size(), 1u);
    ASSERT_EQ(player->GetPetShopMyCatList().size(), 1u);
    const GameData::OwnedCat* offer = player->GetPetShopUserCatWithSerial(41);
    ASSERT_NE(offer, nullptr);
    // The price is above 2147483647, the largest signed 32-bit value, so reading it as a plain int
    // would spoil it.
    EXPECT_EQ(offer->_price, 4000000000u);
    EXPECT_EQ(offer->_satiety, 12);
    // The reply gives a point in time; the offer keeps the seconds left until then, 3600 here.
    EXPECT_EQ(offer->_remainScheule.GetRemainTime(), 3600);
    EXPECT_EQ(*offer->_childrenList, std::vector<int32_t>{55});
    EXPECT_NE(player->GetPetShopMyCatWithSerial(42), nullptr) << "own offers are recognised by their owner";
    EXPECT_FALSE(SpinnerHeld(21));

    // A reply without a result empties both lists instead of keeping the old offers.
    shop->ParsingGetAuctionCatList(Json(R"({"error":"none"})"));
    EXPECT_TRUE(player->GetPetShopUserCatList().empty());
    EXPECT_TRUE(player->GetPetShopMyCatList().empty());

    shop->RequestGetPetShopCatList();
    Reply(LastSentTo("/get_auction_cat_list"), 400, R"({"error_code":2})");
    EXPECT_FALSE(SpinnerHeld(21));
    // INT_MIN is what the helper returns while no error popup is shown.
    EXPECT_EQ(ErrorPopupCode(), INT_MIN) << "a failed list shows nothing";
}

TEST_F(PetShopProcessorTest, RegistrationMovesTheCatIntoTheOffersForItsDaysAndPrice) {
    player->SetPlayerGem(100);
    auto* gameManager = Create<Testing::GameManager>();
    GameData::OwnedCat* cat = AddOwnedCat(3);
    // A value set on the owned cat that has to reappear on the offer, so the move must carry the
    // cat's state along.
    cat->_satiety = 9;
    shop->RequestPetShopAddAuction(3, 500, 3);
    // The transaction is built from the protocol alone, so serial, price and days come from the
    // request before it.
    shop->ParsingResultSuccessPetShopAddAuction(Transaction(3));
    EXPECT_EQ(player->GetOwnedCatWithSerial(3), nullptr);
    const GameData::OwnedCat* offer = player->GetPetShopMyCatWithSerial(3);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->_price, 500u);
    EXPECT_EQ(offer->_satiety, 9);
    EXPECT_TRUE(offer->_remainScheule._active);
    // Three days in seconds: 3 * 86400 = 259200.
    EXPECT_EQ(offer->_remainScheule.GetRemainTime(), 259200);
    // 100 gems less the registration fee of 30. The asking price of 500 plays no part in it.
    EXPECT_EQ(player->GetPlayerGem(), 70u);

    // A registration whose cat is gone meanwhile still costs the fee.
    shop->RequestPetShopAddAuction(3, 500, 3);
    shop->ParsingResultSuccessPetShopAddAuction(Transaction(3));
    // The handler charges before or apart from finding the cat: 70 - 30 = 40, while the list keeps
    // its single offer.
    EXPECT_EQ(player->GetPlayerGem(), 40u);
    EXPECT_EQ(player->GetPetShopMyCatList().size(), 1u);
    // The game manager is asked for another cat after each registration, also after the one that
    // moved no cat.
    EXPECT_EQ(gameManager->calls,
              (std::vector<std::string>{"LoadFirstAvailableCat", "LoadFirstAvailableCat"}));
}

TEST_F(PetShopProcessorTest, CancellationBringsTheCatBackWithoutTheFee) {
    player->SetPlayerGem(100);
    // The generation has to survive both moves, from the owned cats to the offers and back.
    AddOwnedCat(3)->_gen = 4;
    shop->RequestPetShopAddAuction(3, 500, 1);
    shop->ParsingResultSuccessPetShopAddAuction(Transaction(3));
    shop->RequestPetShopCancelAuction(3);
    shop->ParsingResultSuccessPetShopCancelAuction(Transaction(4));
    const GameData::OwnedCat* cat = player->GetOwnedCatWithSerial(3);
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->_gen, 4);
    // The sale timer must stop with the sale, or the returned cat would still carry a running
    // countdown.
    EXPECT_FALSE(cat->_remainScheule._active);
    EXPECT_EQ(player->GetPetShopMyCatWithSerial(3), nullptr);
    // 100 - 30 = 70: the fee paid at registration is not given back.
    EXPECT_EQ(player->GetPlayerGem(), 70u);

    shop->RequestPetShopCancelAuction(8);  // not on sale: nothing to bring back
    // The handler looks for the remembered serial 8, finds no offer and must not create an owned
    // cat from nothing.
    shop->ParsingResultSuccessPetShopCancelAuction(Transaction(4));
    EXPECT_EQ(player->GetOwnedCatWithSerial(8), nullptr);
}

TEST_F(PetShopProcessorTest, PurchasePaysThePriceAndTheCatBecomesOwned) {
    player->SetPlayerGem(100);
    AddUserOffer(40, 90);
    // Gives the offer time left on sale, so the inactive timer checked below shows that the
    // purchase ended it.
    player->SetPetShopUserCatRemainScheule(40, 500);
    shop->RequestPetShopBuyAuction(40);
    shop->ParsingResultSuccessPetShopBuyCat(Transaction(5, R"({"target_user_id":"seller77"})"));
    const GameData::OwnedCat* cat = player->GetOwnedCatWithSerial(40);
    ASSERT_NE(cat, nullptr);
    EXPECT_FALSE(cat->_remainScheule._active);
    EXPECT_EQ(player->GetPetShopUserCatWithSerial(40), nullptr);
    // 100 gems less the offer's price of 90. The price has to be read before the offer leaves the
    // market list.
    EXPECT_EQ(player->GetPlayerGem(), 10u);
}

TEST_F(PetShopProcessorTest, LosingTheCatToAnotherBuyerReloadsTheMarketWithoutCost) {
    player->SetPlayerGem(100);
    AddUserOffer(40, 90);
    shop->RequestPetShopBuyAuction(40);
    // Counted after the purchase request, so the one extra request expected below can only be the
    // market reload.
    const size_t sent = Sent().size();
    // Result 5 has a notice of its own and refreshes the list, since the offer shown is out of
    // date. It does not open the error popup.
    shop->ParsingResultFailPetShopBuyCat(Transaction(5, R"({"error_result":5})"));
    EXPECT_EQ(NoticeText(), Language(5011));
    EXPECT_EQ(Sent().size(), sent + 1);
    EXPECT_TRUE(LastSentTo("/get_auction_cat_list"));
    EXPECT_EQ(player->GetPlayerGem(), 100u);
    EXPECT_EQ(ErrorPopupCode(), INT_MIN);

    // Any code without special treatment, such as 4, goes to the error popup instead.
    shop->ParsingResultFailPetShopBuyCat(Transaction(5, R"({"error_result":4})"));
    EXPECT_EQ(ErrorPopupCode(), 4);
}

TEST_F(PetShopProcessorTest, SellerLosesOnlyTheSoldOfferAndReloadsTheMailEitherWay) {
    // The reload of the mail expected below goes through this processor.
    Create<MailProcessor>();
    player->SetPetShopMyCat(30, 1, kUserId, 1, 50);
    player->SetPetShopMyCat(31, 1, kUserId, 1, 60);
    // The serial inside the transaction chooses the offer to drop, not a remembered request: 31
    // goes and 30 stays.
    shop->NotifySuccessPetShopBuyCat(
        Transaction(5, R"({"target_user_id":"tester01","target_cat_serial_index":31})", "buyer5"));
    EXPECT_NE(player->GetPetShopMyCatWithSerial(30), nullptr);
    EXPECT_EQ(player->GetPetShopMyCatWithSerial(31), nullptr);
    EXPECT_EQ(NoticeText(), Language(5014));
    EXPECT_TRUE(SoundPlaying("ef_1103.mp3"));
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_TRUE(LastSentTo("/get_message_info"));

    // Closes the first notice; otherwise its text would still be found after the second
    // notification.
    Interface()->HideModalessPopup();
    // Serial 99 matches no offer, so there is no notice, but the mail is loaded again and the
    // count rises from 1 to 2.
    shop->NotifySuccessPetShopBuyCat(
        Transaction(5, R"({"target_user_id":"tester01","target_cat_serial_index":99})", "buyer5"));
    EXPECT_EQ(NoticeText(), "");
    EXPECT_EQ(Sent().size(), 2u);
    EXPECT_FALSE(SpinnerHeld(5));
}

TEST_F(PetShopProcessorTest, PaidBoxTakesItsPriceAndAddsTheCatItHolds) {
    // Enough for two boxes at 300 each: 700, then 400, then 100.
    player->SetPlayerGem(700);
    shop->RequestCatBoxOpen(1);
    shop->ParsingResultSuccessPetShopCatBoxOpen(Transaction(11, R"({"cat_info":{"cat_serial_index":70,
        "generation":0,"owner_user_id":"tester01","cooltime_index":1,"genes":"3|1|1|1|1|1|1|1|1|1|1|1|2",
        "satiety":24,"last_feed_time":")" + TimeText(0) + R"(","growth_done_time":")" +
                                                                    TimeText(600) + R"("}})"));
    const GameData::OwnedCat* cat = player->GetOwnedCatWithSerial(70);
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->_satiety, 24);
    EXPECT_TRUE(cat->_growthScheule._active);
    EXPECT_EQ(player->GetPlayerGem(), 400u);
    EXPECT_EQ(shop->NewCatSerialIndex(), 70) << "presented when the box effect has played";
    // Runs the box effect to its end; its callback presents the cat and resets the serial to 0.
    Step(40);
    EXPECT_EQ(shop->NewCatSerialIndex(), 0) << "the box's cat has been presented";

    // A box that brought no cat still costs its price.
    shop->ParsingResultSuccessPetShopCatBoxOpen(Transaction(11, "{}"));
    // The box index is still 1 from the only request, so the handler finds the same price: 400 -
    // 300 = 100.
    EXPECT_EQ(player->GetPlayerGem(), 100u);
    EXPECT_EQ(player->GetOwnedCatDic().Count(), 1u);
}

TEST_F(PetShopProcessorTest, FreeBoxRestartsItsTimerFromItsTableRowAndCostsNothing) {
    // Far below the paid box's 300, so the request and the unchanged balance show that this box
    // has no price.
    player->SetPlayerGem(5);
    shop->RequestFreeCatBoxOpen();
    shop->ParsingResultSuccessPetShopFreeCatBoxOpen(
        Transaction(20, R"({"cat_info":{"cat_serial_index":71,"generation":0,"cooltime_index":1}})"));
    EXPECT_NE(player->GetOwnedCatWithSerial(71), nullptr);
    // The table row gives minutes and the schedule counts seconds: 240 * 60 = 14400.
    EXPECT_EQ(player->GetNextCatBoxOpenScheduleRemainTime(), 240 * 60);
    EXPECT_EQ(player->GetPlayerGem(), 5u);

    // Leaves just row 1, the paid box, in the table. The free box then finds no row, and its timer
    // must drop to 0 rather than keep the 14400 seconds set above.
    LoadTables({{"Contents/shop_luckybox", R"([{"index":1,"name":"premium box","buy_value":300,
                                              "timer_cat_box_minute":0}])"}});
    shop->ParsingResultSuccessPetShopFreeCatBoxOpen(Transaction(20));
    EXPECT_EQ(player->GetNextCatBoxOpenSchedule().GetRemainTime(), 0)
        << "without its row the box is ready at once";
}

TEST_F(PetShopProcessorTest, GiftTakesTheBoxPriceAndTellsTheSender) {
    player->SetPlayerGem(350);
    shop->RequestCatBoxSend(1, "friend42");
    shop->ParsingResultSuccessPetShopCatBoxSend(Transaction(12, R"({"target_user_id":"friend42"})"));
    // The sender pays for the gift: 350 - 300 = 50. The gems go at once, while the notice waits
    // for the effect.
    EXPECT_EQ(player->GetPlayerGem(), 50u);
    Step(40);  // the gift box effect plays first
    EXPECT_EQ(NoticeText(), Language(5010));
}

TEST_F(PetShopProcessorTest, RefusedGiftsNameTheirReasonAndCostNothing) {
    player->SetPlayerGem(350);
    shop->RequestCatBoxSend(1, "nobody");
    // Results 3 and 16 each have their own notice. Other codes, like 7 below, reach the error
    // popup.
    shop->ParsingResultFailPetShopCatBoxSend(Transaction(12, R"({"error_result":3})"));
    EXPECT_EQ(NoticeText(), Language(5013));
    shop->ParsingResultFailPetShopCatBoxSend(Transaction(12, R"({"error_result":16})"));
    EXPECT_EQ(NoticeText(), Language(5012));
    EXPECT_EQ(ErrorPopupCode(), INT_MIN);
    shop->ParsingResultFailPetShopCatBoxSend(Transaction(12, R"({"error_result":7})"));
    EXPECT_EQ(ErrorPopupCode(), 7);
    EXPECT_EQ(player->GetPlayerGem(), 350u);

    // Closes the popup showing 7, so that INT_MIN below means the next two failures opened none.
    Interface()->HideNetworkErrorPopup();
    shop->ParsingResultFailPetShopCatBoxOpen(Transaction(11));
    shop->ParsingResultFailPetShopFreeCatBoxOpen(Transaction(20));
    EXPECT_EQ(ErrorPopupCode(), INT_MIN) << "without add_data nothing is shown";
    shop->ParsingResultFailPetShopFreeCatBoxOpen(Transaction(20, R"({"error_result":13})"));
    EXPECT_EQ(ErrorPopupCode(), 13);
}

TEST_F(PetShopProcessorTest, ReceiverOfAGiftIsToldAndReloadsTheMail) {
    Create<MailProcessor>();
    // The transaction names the receiver as target and the giver as sender. No request precedes
    // it, so the handler must manage without remembered arguments.
    shop->NotifySuccessPetShopCatBoxSend(Transaction(12, R"({"target_user_id":"tester01"})", "friend42"));
    EXPECT_EQ(NoticeText(), Language(5015));
    EXPECT_TRUE(LastSentTo("/get_message_info"));
    EXPECT_FALSE(SpinnerHeld(12));
}

TEST_F(PetShopProcessorTest, DirectFailureShowsTheCodeAndReleasesItsKey) {
    player->SetPlayerGem(1000);
    shop->RequestCatBoxOpen(1);
    // An HTTP error means no block transaction will follow, so the reply itself has to show the
    // code and release key 11.
    Reply(LastSentTo("/cat_box_open"), 400, R"({"error_code":6})");
    EXPECT_EQ(ErrorPopupCode(), 6);
    EXPECT_FALSE(SpinnerHeld(11));

    shop->RequestFreeCatBoxOpen();
    // A 200 reply only says the request was taken. The key stays held until the transaction
    // arrives in a block.
    Reply(LastSentTo("/cat_timer_box_open"), 200, "{}");
    EXPECT_TRUE(SpinnerHeld(20)) << "a direct success waits for the block";
    // Neither the refused box at 300 nor the accepted free box changed the balance, since no
    // success handler ran.
    EXPECT_EQ(player->GetPlayerGem(), 1000u);
}

}  // namespace
}  // namespace Pawmark::Processor
