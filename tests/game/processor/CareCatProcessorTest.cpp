/*
 * Drives one processor through the two stages of an operation: a Request call checks its
 * arguments, remembers them and posts signed data, and a ParsingResult handler later applies or
 * refuses the resulting transaction on the player. The transactions built here for success hold
 * just a type and a user id, so cat, count and price come from what the last Request stored, and
 * the request has to come first. The web reply in between moves no gems, snacks or satiety; a
 * failed one releases the spinner key. Time moves only when a test advances the clock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/processor/CareCatProcessor.h"
#include "tests/game/processor/CareCatMarketTestWorld.h"

namespace Pawmark::Processor {
namespace {

using Engine::JsonValue;

class CareCatProcessorTest : public Testing::CareCatMarketTestWorld {
protected:
    // The base set-up has to run first: it resets the world, sets the clock and web backend and
    // logs the player in, all of which must be in place before the processor is created.
    void SetUp() override {
        CareCatMarketTestWorld::SetUp();
        care = Create<CareCatProcessor>();
    }

    // Belongs to the game object that Create made for it, so the fixture never deletes it.
    CareCatProcessor* care = nullptr;
};

TEST_F(CareCatProcessorTest, EveryReplyHandlerOfItsOperationsIsCallableByName) {
    ExpectHandlersCallableByName(*care, "CareCatProcessor");
}

TEST_F(CareCatProcessorTest, FirstProcessorStaysRegisteredUntilItIsDestroyed) {
    Pawmark::Testing::ExpectFirstInstanceRegisteredUntilDestroyed(*care);
}

// One row per operation. The protocol number is checked twice, as the body's "protocol" and as the
// spinner key held while the operation is pending.
struct SignedRequestCase {
    const char* name;
    std::function<void(CareCatProcessor&)> send;
    const char* path;
    int32_t protocol;
    // Compared as exact text, so member order and spacing count.
    const char* data;
};

TEST_F(CareCatProcessorTest, EachOperationIsSignedPostedToItsPathAndHoldsItsSpinnerKey) {
    // Enough gems for all the checks together: 3 snacks at 10 each, then 40 and 15 for the two
    // reductions.
    player->SetPlayerGem(1000);
    const SignedRequestCase cases[] = {
        {"feed", [](CareCatProcessor& p) { p.RequestCatFeed(7); }, "/cat_feed", 10,
         R"({"cat_serial_index":7})"},
        {"snacks", [](CareCatProcessor& p) { p.RequestCatFoodBuy(3); }, "/cat_food_buy", 9, R"({"count":3})"},
        {"growth done", [](CareCatProcessor& p) { p.RequestGrowthDone(8); }, "/growth_done", 17,
         R"({"cat_serial_index":8})"},
        {"growth reduce", [](CareCatProcessor& p) { p.RequestGrowthTimeReduce(9, 40); },
         "/cat_growth_cooltime_done", 16, R"({"cat_serial_index":9})"},
        {"breed wait reduce", [](CareCatProcessor& p) { p.RequestBreedWaitingTimeReduce(11, 15); },
         "/cat_breed_cooltime_done", 15, R"({"cat_serial_index":11})"},
    };
    for (const SignedRequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the send, so that exactly one new request is proved and back() below is
        // surely this row's.
        const size_t before = Sent().size();
        c.send(*care);
        ASSERT_EQ(Sent().size(), before + 1);
        const Engine::WebRequest& request = *Sent().back();
        EXPECT_EQ(PathOf(request), c.path);
        const JsonValue body = BodyOf(request);
        EXPECT_EQ(body["user_id"].AsString(), kUserId);
        EXPECT_EQ(body["protocol"].AsInt(), c.protocol);
        // The builder's text is compared without its nonce and time, which differ between sends,
        // while the signature below is checked over the full text as sent.
        EXPECT_EQ(BuiltDataOf(request), c.data);
        EXPECT_TRUE(SignedByPlayer(request));
        EXPECT_TRUE(SpinnerHeld(c.protocol));
    }
    // The reduce prices stay on the device: only the last one is kept, for the gem deduction.
    EXPECT_EQ(care->RequestCatSerialIndex(), 11);
    EXPECT_EQ(care->RequestPrice(), 15u);
    // The later growth and breed requests leave the snack count alone, whereas they overwrite the
    // cat index and price.
    EXPECT_EQ(care->RequestSnackCount(), 3);
}

// With 25 gems, 3 snacks at 10 each fail, and so does a reduction priced 26, one gem too many.
// Zero and negative serials or counts fail whatever the gems.
TEST_F(CareCatProcessorTest, RefusedChecksSendNothingAndStoreNothing) {
    player->SetPlayerGem(25);
    care->RequestCatFeed(0);
    care->RequestCatFeed(-4);
    care->RequestCatFoodBuy(3);  // 30 gems
    care->RequestCatFoodBuy(0);
    care->RequestCatFoodBuy(-2);  // would add negative snacks when applied
    care->RequestGrowthTimeReduce(5, 26);
    care->RequestBreedWaitingTimeReduce(5, 100);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Interface()->SpinnerKeySet().empty());
    EXPECT_EQ(care->RequestCatSerialIndex(), 0);
    EXPECT_EQ(care->RequestPrice(), 0u);
    EXPECT_EQ(care->RequestSnackCount(), 0);

    // Exactly the price is enough: 3 * 10 = 30.
    player->SetPlayerGem(30);
    care->RequestCatFoodBuy(3);
    EXPECT_EQ(Sent().size(), 1u);
    // A wait with nothing left costs nothing and passes with no gems at all.
    player->SetPlayerGem(0);
    care->RequestGrowthTimeReduce(5, 0);
    EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(CareCatProcessorTest, DirectSuccessChangesNothingAndDirectFailureShowsTheCodeAndReleasesTheKey) {
    player->SetPlayerGem(100);
    player->SetPlayerSnack(4);
    GameData::OwnedCat* cat = AddOwnedCat(7);
    cat->_satiety = 5;

    care->RequestCatFeed(7);
    Reply(LastSentTo("/cat_feed"), 200, "{}");
    EXPECT_EQ(cat->_satiety, 5);
    EXPECT_EQ(player->GetPlayerSnack(), 4u);
    EXPECT_TRUE(SpinnerHeld(10)) << "the spinner stays until the block brings the feeding back";

    // A direct failure carries its number in "error_code"; a refused transaction carries it in
    // "error_result" inside "add_data".
    care->RequestCatFoodBuy(2);
    Reply(LastSentTo("/cat_food_buy"), 400, R"({"error_code":4})");
    EXPECT_EQ(ErrorPopupCode(), 4);
    EXPECT_FALSE(SpinnerHeld(9));
    EXPECT_EQ(player->GetPlayerGem(), 100u);
    EXPECT_EQ(player->GetPlayerSnack(), 4u);

    // The popup from the failed purchase is still open and would hide whether the next failure
    // opens one.
    Interface()->HideNetworkErrorPopup();
    care->RequestGrowthDone(7);
    Reply(LastSentTo("/growth_done"), 400, "{}");
    EXPECT_EQ(ErrorPopupCode(), INT_MIN) << "no code, no popup";
    EXPECT_FALSE(SpinnerHeld(17));
}

// satietyTime is the number of seconds that cost one point of satiety; 0 turns the loss off.
struct FeedCase {
    const char* name;
    int32_t satiety;
    double secondsSinceFeeding;
    int32_t satietyTime;
    int32_t expected;
};

// Expected is min(24, max(0, satiety - whole seconds / satietyTime) + 8), with integer division.
// For 10 points, 59.9 s and 30 s per point, 59 / 30 loses 1, giving 10 - 1 + 8 = 17. After 100
// hours at 3600 s per point, 3 points drop to 0, not below, giving 8.
TEST_F(CareCatProcessorTest, FeedingAddsTheFeedSatietyToWhatIsLeftCappedAtTheMaximum) {
    const FeedCase cases[] = {
        {"full and just fed", 24, 1, 3600, 24},
        {"long hungry", 3, 100 * 3600.0, 3600, 8},
        {"no loss without a satiety time", 10, 100 * 3600.0, 0, 18},
        {"whole seconds only", 10, 59.9, 30, 17},
        {"below one point lost", 10, 3599, 3600, 18},
    };
    player->SetPlayerSnack(50);
    for (const FeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is reloaded for each row because the loss rate comes from it, not from the
        // cat.
        LoadTables(
            {{"Contents/cat_satietytime", "[{\"satiety_time_sec\":" + std::to_string(c.satietyTime) + "}]"}});
        GameData::OwnedCat* cat = AddOwnedCat(7);
        cat->_satiety = c.satiety;
        cat->_lastFeedTime = Now();
        // The time passes before the feeding is applied, as the loss is counted from the last
        // feeding to the moment of applying, which then becomes the new feeding time.
        AdvanceSeconds(c.secondsSinceFeeding);
        care->RequestCatFeed(7);
        const uint64_t snacks = player->GetPlayerSnack();
        care->ParsingResultSuccessCatFeed(Transaction(10));
        EXPECT_EQ(cat->_satiety, c.expected);
        EXPECT_EQ(cat->_lastFeedTime, Now());
        EXPECT_EQ(player->GetPlayerSnack(), snacks - 1);
    }
}

TEST_F(CareCatProcessorTest, FeedingReloadsTheMainCatPlaysItsSoundAndNeverTakesSnacksBelowZero) {
    auto* gameManager = Create<Testing::GameManager>();
    GameData::OwnedCat* cat = AddOwnedCat(7);
    // Nature 2 picks the personality row with index 2, whose sound is the ef_0102.mp3 expected
    // below.
    cat->_nature = 2;
    player->SetPlayerSnack(0);
    care->RequestCatFeed(7);
    care->ParsingResultSuccessCatFeed(Transaction(10));
    EXPECT_EQ(player->GetPlayerSnack(), 0u);
    EXPECT_EQ(cat->_satiety, 8);
    EXPECT_TRUE(SoundPlaying("ef_0102.mp3"));
    EXPECT_EQ(gameManager->calls, std::vector<std::string>{"LoadCatResource 7"});
}

TEST_F(CareCatProcessorTest, FeedingACatThatIsGoneChangesNothing) {
    player->SetPlayerSnack(5);
    care->RequestCatFeed(7);
    care->ParsingResultSuccessCatFeed(Transaction(10));
    EXPECT_EQ(player->GetPlayerSnack(), 5u);

    // The cat now exists and serial 7 is still remembered from the request, so the empty
    // transaction is the one reason left for nothing to change. Both a null value and an object
    // without members count as empty.
    AddOwnedCat(7)->_satiety = 4;
    care->ParsingResultSuccessCatFeed(JsonValue());
    care->ParsingResultSuccessCatFeed(JsonValue::MakeObject());
    EXPECT_EQ(player->GetOwnedCatWithSerial(7)->_satiety, 4) << "an empty transaction is not applied";
    EXPECT_EQ(player->GetPlayerSnack(), 5u);
}

TEST_F(CareCatProcessorTest, SnackPurchaseAddsTheSnacksAndTakesTheirPrice) {
    player->SetPlayerGem(30);
    player->SetPlayerSnack(2);
    care->RequestCatFoodBuy(3);
    care->ParsingResultSuccessCatFoodBuy(Transaction(9));
    EXPECT_EQ(player->GetPlayerGem(), 0u);
    EXPECT_EQ(player->GetPlayerSnack(), 5u);
}

// Growth ends in two steps: the reduction brings the remaining time to 0 but keeps the schedule
// active, and the separate growth-done transaction clears it.
TEST_F(CareCatProcessorTest, GrowthReductionLeavesAGrownKittenThatStillNeedsItsConfirmation) {
    player->SetPlayerGem(100);
    AddOwnedCat(5);
    player->SetOwnedCatGrowthScheule(5, 3000);
    care->RequestGrowthTimeReduce(5, 50);
    care->ParsingResultSuccessGrowthReduceTime(Transaction(16));
    const GameData::OwnedCat* kitten = player->GetOwnedCatWithSerial(5);
    EXPECT_TRUE(kitten->_growthScheule._active);
    EXPECT_EQ(kitten->_growthScheule.GetRemainTime(), 0);
    EXPECT_EQ(player->GetPlayerGem(), 50u);

    care->RequestGrowthDone(5);
    care->ParsingResultSuccessGrowthDone(Transaction(17));
    EXPECT_FALSE(kitten->_growthScheule._active);
}

TEST_F(CareCatProcessorTest, GrowthDoneForACatThatIsGoneChangesNothingButReductionsStillCost) {
    player->SetPlayerGem(100);
    care->RequestGrowthDone(5);
    care->ParsingResultSuccessGrowthDone(Transaction(17));
    EXPECT_EQ(player->GetOwnedCatWithSerial(5), nullptr);

    // The price is taken even though neither cat 5 nor cat 6 is owned: 100 - 30 - 20 = 50.
    care->RequestGrowthTimeReduce(5, 30);
    care->ParsingResultSuccessGrowthReduceTime(Transaction(16));
    care->RequestBreedWaitingTimeReduce(6, 20);
    care->ParsingResultSuccessBreedWaitingReduceTime(Transaction(15));
    EXPECT_EQ(player->GetPlayerGem(), 50u);
}

// Unlike growth, a breed wait needs no confirmation: one transaction clears both the active flag
// and the remaining time. The price is the one passed to the request, 12 - 10 = 2.
TEST_F(CareCatProcessorTest, BreedWaitReductionEndsTheWaitAtOnce) {
    player->SetPlayerGem(12);
    AddOwnedCat(6);
    player->SetOwnedCatCrossBreedWatingScheule(6, 900);
    // Makes sure the wait was really running, or the inactive check below would prove nothing.
    ASSERT_TRUE(player->IsActiveOwnedCatCrossBreedWatingScheule(6));
    care->RequestBreedWaitingTimeReduce(6, 10);
    care->ParsingResultSuccessBreedWaitingReduceTime(Transaction(15));
    EXPECT_FALSE(player->GetOwnedCatWithSerial(6)->_crossBreedWatingScheule._active);
    EXPECT_EQ(player->GetOwnedCatWithSerial(6)->_crossBreedWatingScheule._remainTime, 0);
    EXPECT_EQ(player->GetPlayerGem(), 2u);
    EXPECT_TRUE(SoundPlaying("ef_0702.mp3"));
}

TEST_F(CareCatProcessorTest, RefusedTransactionsShowTheirErrorResultAndChangeNothing) {
    using Applier = std::function<void(CareCatProcessor&, const JsonValue&)>;
    // Pairs each transaction type with the handler for its refusal.
    const std::pair<int32_t, Applier> appliers[] = {
        {10, [](CareCatProcessor& p, const JsonValue& t) { p.ParsingResultFailCatFeed(t); }},
        {9, [](CareCatProcessor& p, const JsonValue& t) { p.ParsingResultFailCatFoodBuy(t); }},
        {17, [](CareCatProcessor& p, const JsonValue& t) { p.ParsingResultFailGrowthDone(t); }},
        {16, [](CareCatProcessor& p, const JsonValue& t) { p.ParsingResultFailGrowthReduceTime(t); }},
        {15, [](CareCatProcessor& p, const JsonValue& t) { p.ParsingResultFailBreedWaitingReduceTime(t); }},
    };
    player->SetPlayerGem(77);
    player->SetPlayerSnack(3);
    for (const auto& [type, applier] : appliers) {
        SCOPED_TRACE(type);
        // The previous row leaves its popup open with code 0, so it is closed before checking that
        // a refusal without details opens none.
        Interface()->HideNetworkErrorPopup();
        applier(*care, Transaction(type));
        EXPECT_EQ(ErrorPopupCode(), INT_MIN) << "without add_data nothing is shown";
        applier(*care, Transaction(type, R"({"error_result":14})"));
        EXPECT_EQ(ErrorPopupCode(), 14);
        // The text "14" is not converted: the popup still opens, but its code changes from 14 to
        // 0.
        applier(*care, Transaction(type, R"({"error_result":"14"})"));
        EXPECT_EQ(ErrorPopupCode(), 0) << "a code that is not an integer reads as 0";
    }
    EXPECT_EQ(player->GetPlayerGem(), 77u);
    EXPECT_EQ(player->GetPlayerSnack(), 3u);
}

}  // namespace
}  // namespace Pawmark::Processor
