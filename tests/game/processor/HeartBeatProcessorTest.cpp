/*
 * Checks how the heartbeat polls the server and how its replies change the game. A reply carries a
 * new block hash, blocks of transactions and sometimes a hash order; the blocks are replayed one
 * transaction at a time, and each is matched against the player's id before spinner keys are
 * released and feature processors called. The block hash drives the polling: it goes out with
 * every heartbeat, is replaced by the reply, and polling rests while it is empty. Some tests step
 * frames and answer real requests, while others feed the parser or the classifier directly to
 * leave timing out.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/common/BasicConstants.h"
#include "game/helper/FileHelper.h"
#include "game/processor/CareCatProcessor.h"
#include "game/processor/CrossBreedProcessor.h"
#include "game/processor/HeartBeatProcessor.h"
#include "game/processor/LoginProcessor.h"
#include "game/processor/MailProcessor.h"
#include "game/processor/PetShopProcessor.h"
#include "game/processor/PurchaseProcessor.h"
#include "game/processor/UserProcessor.h"
#include "tests/game/transport/TransportTestWorld.h"

namespace Pawmark::Processor {
namespace {

using Engine::JsonValue;

constexpr int32_t kSentinelKey = 999;  // keeps the spinner up so that released keys can be read

class HeartBeatProcessorTest : public Testing::TransportTestWorld {
protected:
    void SetUp() override {
        TransportTestWorld::SetUp();
        // The processor copies the player's name when it is created, so the name has to be set
        // first; with another order its own transactions would not match.
        Player().SetPlayerName("tabby01");
        _heartBeat = Engine::GameObject::Create("HeartBeatProcessor")->AddComponent<HeartBeatProcessor>();
    }

    // Malformed text is recorded as a failure and gives an empty value, so the test carries on
    // instead of reading a missing optional.
    static JsonValue Parse(const std::string& text) {
        std::optional<JsonValue> value = JsonValue::Parse(text);
        EXPECT_TRUE(value) << text;
        if (!value) return JsonValue();
        return std::move(*value);
    }

    // Builds the smallest transaction the classifier accepts. add_data is present even when empty,
    // so tests can add members to it, and target_user_id is left out when no target is given.
    static JsonValue Transaction(int32_t type, const std::string& userId,
                                 const std::string& targetUserId = "") {
        JsonValue transaction = JsonValue::MakeObject();
        transaction.Set("type", type);
        transaction.Set("user_id", userId);
        JsonValue addData = JsonValue::MakeObject();
        if (!targetUserId.empty()) addData.Set("target_user_id", targetUserId);
        transaction.Set("add_data", addData);
        return transaction;
    }

    // Runs frames until the heartbeat is posted (or the frame budget runs out).
    std::shared_ptr<Engine::WebRequest> StepUntilHeartBeat(int maxFrames = 30) {
        // Looks before it steps, so a heartbeat already waiting is returned without another frame.
        // A frame lasts 0.1 s, which makes the default budget of 30 frames three intervals.
        for (int i = 0; i < maxFrames; ++i) {
            if (auto request = WaitingFor("/heart_beat")) return request;
            Step();
        }
        // Catches a heartbeat posted by the very last step; without it the result is null, which
        // callers treat as no heartbeat sent.
        return WaitingFor("/heart_beat");
    }

    bool KeyHeld(int32_t key) const { return Interface().SpinnerKeySet().count(key) > 0; }

    HeartBeatProcessor* _heartBeat = nullptr;
};

// ---- pacing ---------------------------------------------------------------------------------------

TEST_F(HeartBeatProcessorTest, TakesTheUserIdAndTheBlockHashWhenCreated) {
    EXPECT_EQ(_heartBeat->RequestUserId(), "tabby01");
    EXPECT_EQ(_heartBeat->BlockHash(), "");
    // The hash is copied from the network at creation, so this change reaches the second processor
    // and not the one from SetUp.
    Network().SetBlockHash("h0");
    auto* second = Engine::GameObject::Create("Second")->AddComponent<HeartBeatProcessor>();
    EXPECT_EQ(second->BlockHash(), "h0");
    EXPECT_EQ(HeartBeatProcessor::Instance(), _heartBeat) << "the first live processor stays registered";
    Engine::GameObject::Destroy(_heartBeat->gameObject());
    // Destruction takes effect with the frame, so the registration is read after a step.
    Step();
    // The second processor is still alive but does not move up into the free place; a processor
    // registers when it is created, as the third one does.
    EXPECT_EQ(HeartBeatProcessor::Instance(), nullptr);
    auto* third = Engine::GameObject::Create("Third")->AddComponent<HeartBeatProcessor>();
    EXPECT_EQ(HeartBeatProcessor::Instance(), third);
}

TEST_F(HeartBeatProcessorTest, NoHeartBeatWhileTheBlockHashIsEmpty) {
    // 20 seconds, or twenty intervals, without a single request.
    Step(200);
    EXPECT_TRUE(Waiting().empty());
}

TEST_F(HeartBeatProcessorTest, OneHeartBeatInFlightAndTheNextCallTimeAfterItsReply) {
    _heartBeat->SetBlockHash("h1");
    _heartBeat->SetLastCheckingBlockHash("c1");
    Step(9);  // 0.9 s of the 1 s interval
    EXPECT_TRUE(Waiting().empty());
    Step();
    ASSERT_EQ(Waiting().size(), 1u);
    auto first = Waiting()[0];
    EXPECT_EQ(first->url(), "https://game.test:8443/heart_beat");
    const JsonValue body = BodyOf(*first);
    EXPECT_EQ(body["last_block_hash"].AsString(), "h1");
    EXPECT_EQ(body["last_checking_block_hash"].AsString(), "c1");
    EXPECT_TRUE(body["version_info"].IsString());
    EXPECT_EQ(body["protocol"].AsInt(), 26);
    EXPECT_TRUE(_heartBeat->Sending());

    // Five more seconds pass with the reply outstanding, enough for five further heartbeats if the
    // first did not block them.
    Step(50);
    EXPECT_EQ(Waiting().size(), 1u) << "no second heartbeat while one is in flight";

    ReplyAndStep(first, 200, R"({"last_block_hash":"h2"})");
    EXPECT_FALSE(_heartBeat->Sending());
    // The new hash goes both to the processor and to the network, so the two agree and the next
    // heartbeat reports h2.
    EXPECT_EQ(_heartBeat->BlockHash(), "h2");
    EXPECT_EQ(Network().BlockHash(), "h2");
    // The reply has used up one frame. Counted or not, these 8 make at most 0.9 s, and the 2 after
    // them bring the total to at least the full interval.
    Step(8);
    EXPECT_TRUE(Waiting().empty()) << "time does not accumulate while a heartbeat is in flight";
    Step(2);
    ASSERT_EQ(Waiting().size(), 1u);
    EXPECT_EQ(BodyOf(*Waiting()[0])["last_block_hash"].AsString(), "h2");
}

TEST_F(HeartBeatProcessorTest, ReplyWithoutABlockHashStopsThePolling) {
    _heartBeat->SetBlockHash("h1");
    // An absent hash is stored as an empty one, which then stops the heartbeat just as it does
    // before the first hash is known.
    ReplyAndStep(StepUntilHeartBeat(), 200, R"({"block_list":[]})");
    EXPECT_EQ(_heartBeat->BlockHash(), "");
    Step(100);
    EXPECT_TRUE(Waiting().empty());
}

TEST_F(HeartBeatProcessorTest, FailedHeartBeatShowsTheErrorAndClearsTheSpinnerButPollingGoesOn) {
    // Key 10 has nothing to do with the heartbeat; it shows that a failure empties the whole set
    // of spinner keys.
    Interface().ShowSpinner(10);
    _heartBeat->SetBlockHash("h1");
    ReplyAndStep(StepUntilHeartBeat(), 500, R"({"error_code":7})");
    EXPECT_EQ(ShownErrorCode(), 7);
    EXPECT_TRUE(Interface().SpinnerKeySet().empty());
    EXPECT_FALSE(_heartBeat->Sending());
    // The old hash survives the failure, and because it is not empty the polling continues from
    // the same block.
    EXPECT_EQ(_heartBeat->BlockHash(), "h1");

    // An empty failed body shows nothing and still lets the next heartbeat go out.
    Interface().HideNetworkErrorPopup();
    Step();
    ReplyAndStep(StepUntilHeartBeat(), 502, "");
    EXPECT_FALSE(ShownErrorCode().has_value());
    // 11 frames are one interval of 10 with a single frame to spare.
    EXPECT_TRUE(StepUntilHeartBeat(11));
}

TEST_F(HeartBeatProcessorTest, HeartBeatWithoutAStatusIsReleasedByTheTransport) {
    _heartBeat->SetBlockHash("h1");
    auto request = StepUntilHeartBeat();
    ASSERT_TRUE(request);
    // The connection fails without any HTTP status, so no reply body can supply an error code and
    // the popup shows -1.
    ASSERT_TRUE(_backend->Fail(request, "Connection refused"));
    Step();
    EXPECT_EQ(ShownErrorCode(), -1);
    // If the sending flag stayed set here, no further heartbeat could go out.
    EXPECT_FALSE(_heartBeat->Sending());
    EXPECT_TRUE(StepUntilHeartBeat(11)) << "the next heartbeat goes out after the interval";
}

// ---- replay -----------------------------------------------------------------------------------------

TEST_F(HeartBeatProcessorTest, ReplaysBlocksInOrderCarriedOutBeforeRefused) {
    std::vector<std::string> replayed;
    // The listener hears of each transaction whether or not a feature processor exists, so the
    // order can be read without any of them in the scene.
    _heartBeat->SetTransactionListener([&](int32_t type, const JsonValue& transaction, bool succeeded) {
        replayed.push_back(std::to_string(type) + (succeeded ? "+" : "-") +
                           transaction["user_id"].AsString());
    });
    // The first block names its refused list before the carried-out one, so the result follows the
    // rule and not the order in the text. The other two blocks each lack one of the lists, and the
    // last transaction has no type.
    _heartBeat->ParsingHeartBeat(Parse(R"({"last_block_hash":"h9","block_list":[
        {"excepted_transation_list":[{"type":9,"user_id":"b1r1"}],
         "transation_list":[{"type":10,"user_id":"b1d1"},{"type":3,"user_id":"b1d2"}]},
        {"transation_list":[{"type":11,"user_id":"b2d1"}]},
        {"excepted_transation_list":[{"type":12,"user_id":"b3r1"},{"user_id":"b3r2"}], "other":1}
    ]})"));
    // The order is per block: refused 9 comes after 10 and 3 of its own block but before 11 of the
    // next. A missing type is replayed as 0.
    EXPECT_EQ(replayed,
              (std::vector<std::string>{"10+b1d1", "3+b1d2", "9-b1r1", "11+b2d1", "12-b3r1", "0-b3r2"}));
    EXPECT_EQ(_heartBeat->BlockHash(), "h9");
}

TEST_F(HeartBeatProcessorTest, ReplyIsIgnoredWithoutPlayerState) {
    _heartBeat->SetBlockHash("h1");
    // With the player gone, even the hash of the reply is not taken over, so h1 stays.
    Engine::GameObject::Destroy(Player().gameObject());
    Step();
    _heartBeat->ParsingHeartBeat(Parse(R"({"last_block_hash":"h2"})"));
    EXPECT_EQ(_heartBeat->BlockHash(), "h1");
}

// Pairs a transaction type with the spinner key its operation holds. The two are separate fields,
// although they are equal in every row of the table below.
struct ApplierCase {
    int32_t type;
    int32_t key;
};

TEST_F(HeartBeatProcessorTest, OwnTransactionsReleaseTheirSpinnerKeyOthersDoNot) {
    // Every operation with a result applier, without its feature processor in the scene: the key is
    // released all the same.
    const std::vector<ApplierCase> cases = {
        {3, 3},   {4, 4},   {5, 5},   {6, 6},   {7, 7},   {8, 8},   {9, 9},   {10, 10}, {11, 11},
        {12, 12}, {13, 13}, {14, 14}, {15, 15}, {16, 16}, {17, 17}, {18, 18}, {19, 19}, {20, 20},
    };
    Interface().ShowSpinner(kSentinelKey);
    for (const ApplierCase& c : cases) {
        for (bool succeeded : {true, false}) {
            // Shown again for each outcome, because the pass before it released the key.
            Interface().ShowSpinner(c.key);
            _heartBeat->ClassifyHeartBeatTransation(c.type, Transaction(c.type, "someone"), succeeded);
            // Differs from the player's name only in case, and must count as another player.
            _heartBeat->ClassifyHeartBeatTransation(c.type, Transaction(c.type, "TABBY01"), succeeded);
            EXPECT_TRUE(KeyHeld(c.key))
                << "type " << c.type << ": another player's transaction (ids are exact)";
            _heartBeat->ClassifyHeartBeatTransation(c.type, Transaction(c.type, "tabby01"), succeeded);
            EXPECT_FALSE(KeyHeld(c.key)) << "type " << c.type << (succeeded ? " carried out" : " refused");
        }
    }
    EXPECT_TRUE(KeyHeld(kSentinelKey));
}

// Types 5, 8 and 12 can name the player as the target while someone else is the sender. The key
// belongs to the sender's request, so the player's own request of the same type must keep its
// spinner.
TEST_F(HeartBeatProcessorTest, OtherPartyOfASaleABreedingOrAGiftKeepsItsSpinner) {
    Interface().ShowSpinner(kSentinelKey);
    for (int32_t type : {5, 8, 12}) {
        for (bool succeeded : {true, false}) {
            Interface().ShowSpinner(type);
            _heartBeat->ClassifyHeartBeatTransation(type, Transaction(type, "buyer99", "tabby01"), succeeded);
            EXPECT_TRUE(KeyHeld(type)) << "type " << type;
        }
    }
    EXPECT_TRUE(Waiting().empty()) << "without the feature processors nobody reacts";
}

TEST_F(HeartBeatProcessorTest, IgnoredTypesChangeNothing) {
    Interface().ShowSpinner(kSentinelKey);
    // The transactions carry the player's own id, so a key that stays held is due to the type and
    // not to a foreign sender. Each key has the number of its type, where a wrong release would
    // show.
    for (int32_t type : {0, 2, 21, 22, 23, 24, 25, 26, 27, 99, -1}) {
        Interface().ShowSpinner(type);
        _heartBeat->ClassifyHeartBeatTransation(type, Transaction(type, "tabby01"), true);
        EXPECT_TRUE(KeyHeld(type)) << "type " << type;
    }
}

TEST_F(HeartBeatProcessorTest, TransactionWithoutContentIsIgnored) {
    Interface().ShowSpinner(kSentinelKey);
    Interface().ShowSpinner(10);
    // Neither an empty value nor an object without members has a user_id, so neither can be taken
    // for the player's own.
    _heartBeat->ClassifyHeartBeatTransation(10, JsonValue(), true);
    _heartBeat->ClassifyHeartBeatTransation(10, JsonValue::MakeObject(), true);
    EXPECT_TRUE(KeyHeld(10));
}

TEST_F(HeartBeatProcessorTest, AccountCreationConcernsOnlyTheSignUpInProgress) {
    auto* login = Engine::GameObject::Create("LoginProcessor")->AddComponent<LoginProcessor>();
    // The sign-up is recognised by this name and public key together. The player's name is still
    // tabby01, so the usual comparison with the player's id would not find it.
    login->SetCreateUserId("newcat");
    login->SetCreatePublicKey("PUB");
    Interface().ShowSpinner(kSentinelKey);
    Interface().ShowSpinner(1);

    // Each of the two foreign transactions has one part right and the other wrong, so a check of
    // the name alone or the key alone would let one of them through.
    JsonValue otherKey = Transaction(1, "newcat");
    otherKey.Member("add_data").Set("publickey", "OTHER");
    JsonValue otherUser = Transaction(1, "oldcat");
    otherUser.Member("add_data").Set("publickey", "PUB");
    _heartBeat->ClassifyHeartBeatTransation(1, otherKey, true);
    _heartBeat->ClassifyHeartBeatTransation(1, otherUser, true);
    EXPECT_TRUE(KeyHeld(1));
    // No user id may be stored for someone else's account; the same file holds newcat once the
    // matching transaction has been replayed.
    EXPECT_FALSE(Helper::FileHelper::ReadStringFromFileOnStorage(Common::BasicConstants::USER_ID_FILE_NAME,
                                                                 Common::BasicConstants::FILE_EXTENSION));

    JsonValue mine = Transaction(1, "newcat");
    mine.Member("add_data").Set("publickey", "PUB");
    _heartBeat->ClassifyHeartBeatTransation(1, mine, true);
    EXPECT_FALSE(KeyHeld(1));
    EXPECT_EQ(Helper::FileHelper::ReadStringFromFileOnStorage(Common::BasicConstants::USER_ID_FILE_NAME,
                                                              Common::BasicConstants::FILE_EXTENSION),
              "newcat");
}

TEST_F(HeartBeatProcessorTest, RefusedUnregistrationShowsItsErrorAfterReleasingTheKey) {
    Engine::GameObject::Create("UserProcessor")->AddComponent<UserProcessor>();
    Interface().ShowSpinner(kSentinelKey);
    Interface().ShowSpinner(19);
    JsonValue refused = Transaction(19, "tabby01");
    refused.Member("add_data").Set("error_result", 4);
    _heartBeat->ClassifyHeartBeatTransation(19, refused, false);
    // Both effects have to be there: releasing the key must not depend on the refusal, and the
    // refusal must still reach the processor that shows its code.
    EXPECT_FALSE(KeyHeld(19));
    EXPECT_EQ(ShownErrorCode(), 4);
}

TEST_F(HeartBeatProcessorTest, FeatureProcessorsReceiveTheTransactionsThatConcernThePlayer) {
    Engine::GameObject::Create("PetShopProcessor")->AddComponent<PetShopProcessor>();
    Engine::GameObject::Create("CareCatProcessor")->AddComponent<CareCatProcessor>();
    Interface().ShowSpinner(kSentinelKey);
    Interface().ShowSpinner(5);
    // Offers cat 42 in the player's name; the serial has to match the target_cat_serial_index of
    // the sales below.
    Player().SetPetShopMyCat(42, 1, "tabby01", 1, 30);

    // A refused purchase of the player's cat by someone else: nothing at all.
    _heartBeat->ClassifyHeartBeatTransation(
        5,
        [] {
            JsonValue t = Transaction(5, "buyer99", "tabby01");
            t.Member("add_data").Set("target_cat_serial_index", 42);
            return t;
        }(),
        false);
    EXPECT_NE(Player().GetPetShopMyCatWithSerial(42), nullptr);

    // Carried out: the seller's offer is gone, its spinner untouched.
    JsonValue sale = Transaction(5, "buyer99", "tabby01");
    sale.Member("add_data").Set("target_cat_serial_index", 42);
    _heartBeat->ClassifyHeartBeatTransation(5, sale, true);
    // The player is only the target here, yet the sale has to reach the pet shop, as the offer
    // would otherwise stay in the seller's list.
    EXPECT_EQ(Player().GetPetShopMyCatWithSerial(42), nullptr);
    EXPECT_TRUE(KeyHeld(5));

    // The player's own refused feeding shows the refusal's error and releases key 10.
    Interface().ShowSpinner(10);
    // Type 10 goes to the CareCatProcessor, so this also shows that different types reach
    // different processors.
    JsonValue refusedFeed = Transaction(10, "tabby01");
    refusedFeed.Member("add_data").Set("error_result", 9);
    _heartBeat->ClassifyHeartBeatTransation(10, refusedFeed, false);
    EXPECT_EQ(ShownErrorCode(), 9);
    EXPECT_FALSE(KeyHeld(10));
}

TEST_F(HeartBeatProcessorTest, EachRefusedOwnTransactionReachesItsProcessorsRefusalHandler) {
    Engine::GameObject::Create("PetShopProcessor")->AddComponent<PetShopProcessor>();
    Engine::GameObject::Create("CrossBreedProcessor")->AddComponent<CrossBreedProcessor>();
    Engine::GameObject::Create("CareCatProcessor")->AddComponent<CareCatProcessor>();
    Engine::GameObject::Create("MailProcessor")->AddComponent<MailProcessor>();
    Engine::GameObject::Create("PurchaseProcessor")->AddComponent<PurchaseProcessor>();
    Engine::GameObject::Create("UserProcessor")->AddComponent<UserProcessor>();
    Interface().ShowSpinner(kSentinelKey);
    // Each refusal carries its own code (none of them one that a handler answers with a notice), so a
    // popup with the right code shows that the type reached a refusal handler that reads its transaction.
    for (int32_t type : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16, 17, 19, 20}) {
        // Closes the popup of the type before, so that a code seen below must come from this pass.
        Interface().HideNetworkErrorPopup();
        Interface().ShowSpinner(type);
        JsonValue refused = Transaction(type, "tabby01");
        // Makes the code unique to the type, 103 for type 3 and 108 for type 8, so a handler
        // reading another transaction would show a wrong number.
        refused.Member("add_data").Set("error_result", 100 + type);
        _heartBeat->ClassifyHeartBeatTransation(type, refused, false);
        EXPECT_EQ(ShownErrorCode(), 100 + type) << "type " << type;
        EXPECT_FALSE(KeyHeld(type)) << "type " << type;
    }
    // Collecting or deleting mail and verifying a purchase have nothing to undo when refused.
    for (int32_t type : {13, 14, 18}) {
        Interface().HideNetworkErrorPopup();
        Interface().ShowSpinner(type);
        JsonValue refused = Transaction(type, "tabby01");
        refused.Member("add_data").Set("error_result", 100 + type);
        _heartBeat->ClassifyHeartBeatTransation(type, refused, false);
        EXPECT_FALSE(ShownErrorCode().has_value()) << "type " << type;
        EXPECT_FALSE(KeyHeld(type)) << "type " << type;
    }
    EXPECT_TRUE(KeyHeld(kSentinelKey));
}

// ---- hash orders --------------------------------------------------------------------------------------

TEST_F(HeartBeatProcessorTest, HashOrderIsAnsweredWithTheComputedHash) {
    // block_info is JSON text inside a string, and that content is what gets hashed; the hash
    // beside it names the order and is sent back with the answer.
    _heartBeat->ParsingHeartBeat(Parse(
        R"({"last_block_hash":"h5","check_block_hash_info":{"hash":"srv-hash","block_info":"{\"index\":4}"}})"));
    // Kept for later heartbeats, which send it as last_checking_block_hash.
    EXPECT_EQ(_heartBeat->LastCheckingBlockHash(), "srv-hash");
    auto answer = WaitingFor("/checking_block_hash_result");
    ASSERT_TRUE(answer) << "the signing library computes the hash";
    const JsonValue body = BodyOf(*answer);
    EXPECT_EQ(body["user_id"].AsString(), "tabby01");
    EXPECT_TRUE(body["version_info"].IsString());
    EXPECT_FALSE(body.Contains("protocol"));
    // The data member is a string of its own and has to be parsed a second time to reach the two
    // hashes.
    const JsonValue data = Parse(body["data"].AsString());
    EXPECT_EQ(data["hash"].AsString(), "srv-hash");
    // The computed value belongs to the signing library, so here it only has to exist; the second
    // order then checks that it is repeatable.
    EXPECT_FALSE(data["result_hash"].AsString().empty());

    // The same block content gives the same hash.
    _heartBeat->ParsingHeartBeat(Parse(
        R"({"last_block_hash":"h6","check_block_hash_info":{"hash":"again","block_info":"{\"index\":4}"}})"));
    std::shared_ptr<Engine::WebRequest> latest;
    // The first answer has had no reply yet, so two requests to the same address are waiting. The
    // loop keeps the last match, which is the answer to the second order.
    for (const auto& request : Waiting()) {
        if (request->url().ends_with("/checking_block_hash_result")) latest = request;
    }
    ASSERT_TRUE(latest);
    EXPECT_EQ(Parse(BodyOf(*latest)["data"].AsString())["result_hash"].AsString(),
              data["result_hash"].AsString());

    // Its replies are ignored, whatever they are.
    Reply(answer, 500, R"({"error_code":1})");
    Reply(latest, 200, "{}");
    Step();
    EXPECT_FALSE(ShownErrorCode().has_value());
}

}  // namespace
}  // namespace Pawmark::Processor
