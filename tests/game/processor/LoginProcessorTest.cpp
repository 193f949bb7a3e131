/*
 * Runs login, sign-up and unregistration against a scripted transport. A test calls a processor,
 * picks up its request by path with WaitingFor, answers it with ReplyAndStep, and then checks the
 * player state, the account files, the popup and the spinner keys. Login finishes with its own
 * reply and then asks for two market lists, which together open the main scene. Sign-up and
 * unregistration are merely accepted by their reply; the account files change when a matching
 * transaction reaches a HeartBeatProcessor. The fixture pins the device clock at noon, so the
 * dates in the scripted replies give exact time differences.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/Clock.h"
#include "game/common/BasicConstants.h"
#include "game/crypto/PawmarkCrypto.h"
#include "game/helper/DateTime.h"
#include "game/helper/FileHelper.h"
#include "game/processor/HeartBeatProcessor.h"
#include "game/processor/LoginProcessor.h"
#include "game/processor/UserProcessor.h"
#include "tests/game/transport/TransportTestWorld.h"

namespace Pawmark::Processor {
namespace {

using Common::BasicConstants;
using Engine::JsonValue;
using Helper::FileHelper;

// The tests use the optional as a presence check: EXPECT_FALSE on the result means that no text
// could be read at all, not that the text was empty.
std::optional<std::string> ReadAccountFile(std::string_view name) {
    return FileHelper::ReadStringFromFileOnStorage(name, BasicConstants::FILE_EXTENSION);
}

class LoginProcessorTest : public Testing::TransportTestWorld {
protected:
    void SetUp() override {
        TransportTestWorld::SetUp();
        // A fixed device time of 12:00:00 makes the time arithmetic repeatable. LoginReply is
        // dated 11:59:30, so the expected delay is exactly 30 seconds however long the test takes.
        _clock =
            std::make_shared<Engine::TestClock>(Helper::DateTime::FromParts(2026, 3, 1, 12, 0, 0)->Ticks());
        Engine::Clock::SetCurrent(_clock);
        _heartBeat = Engine::GameObject::Create("HeartBeatProcessor")->AddComponent<HeartBeatProcessor>();
        _login = Engine::GameObject::Create("LoginProcessor")->AddComponent<LoginProcessor>();
        _loadedScenes = 0;
        // The listener counts loads of every scene, whatever its name, so a test can prove both
        // that nothing was loaded and that one load was not repeated. It captures the fixture, so
        // it must be removed before the fixture goes away.
        _sceneListener =
            Engine::SceneManager::sceneLoaded().Add([this](const Engine::Scene&) { ++_loadedScenes; });
    }
    void TearDown() override {
        // Removed before the base world is torn down, so a scene event raised during that work
        // cannot change the counter of a fixture that is ending.
        Engine::SceneManager::sceneLoaded().Remove(_sceneListener);
        TransportTestWorld::TearDown();
    }

    // Writes the two files that make up a stored account. ASSERT_TRUE returns from this helper
    // alone: a failed write marks the test as failed, but the calling test goes on with its next
    // line.
    static void WriteAccount(const std::string& userId, const std::string& key) {
        ASSERT_TRUE(FileHelper::CreateNewFileStream(userId, BasicConstants::USER_ID_FILE_NAME,
                                                    BasicConstants::FILE_EXTENSION));
        ASSERT_TRUE(FileHelper::CreateNewFileStream(key, BasicConstants::PRIVATE_KEY_FILE_NAME,
                                                    BasicConstants::FILE_EXTENSION));
    }

    // The login reply of the server, with the server clock 30 seconds behind the device.
    static std::string LoginReply(const std::string& result) {
        // The object is left open here so that the result can be appended before the closing
        // brace.
        std::string reply = R"({"last_block_hash":"blk7","date":"2026-03-01 11:59:30")";
        // The result is spliced in as raw JSON, so callers pass a complete value. An empty string
        // leaves the member out altogether instead of sending null, which is how the test of a
        // reply without result gets its input.
        if (!result.empty()) reply += R"(,"result":)" + result;
        return reply + "}";
    }

    std::shared_ptr<Engine::TestClock> _clock;
    // Both processor pointers are plain observers: the components belong to the game objects they
    // were added to, and the pointers are not to be used once those objects are gone.
    HeartBeatProcessor* _heartBeat = nullptr;
    LoginProcessor* _login = nullptr;
    int _loadedScenes = 0;
    // Handle returned by Add, needed to remove the listener again in TearDown.
    int _sceneListener = 0;
};

TEST_F(LoginProcessorTest, EmptyIdOrKeySendsNothing) {
    EXPECT_FALSE(_login->Login("", "key"));
    EXPECT_FALSE(_login->Login("tabby01", ""));
    EXPECT_FALSE(_login->SignUp(""));
    // Returning false is not enough: no request may be left waiting either. The spinner is checked
    // as well, because without a request there would be no reply to take it down.
    EXPECT_TRUE(Waiting().empty());
    EXPECT_TRUE(Interface().SpinnerKeySet().empty());
}

TEST_F(LoginProcessorTest, ManualLoginSendsASignedRequestAndWritesTheTypedAccount) {
    std::string privateKey;
    std::string publicKey;
    std::string signature;
    // Login signs its request, so the test needs a real key pair. An empty private key would make
    // Login return false, and the test would then fail further down for an unrelated reason.
    Utils::PawmarkCrypto::CryptoGenerateKey("x", privateKey, publicKey, signature);
    ASSERT_FALSE(privateKey.empty()) << "the signing library is loaded from the executables' folder";

    ASSERT_TRUE(_login->Login("tabby01", privateKey));
    auto request = WaitingFor("/login");
    ASSERT_TRUE(request);
    const JsonValue body = BodyOf(*request);
    EXPECT_EQ(body["user_id"].AsString(), "tabby01");
    EXPECT_FALSE(body["signature"].AsString().empty());
    // Login is identified by its path alone, unlike unregistration, whose body carries a protocol
    // number.
    EXPECT_FALSE(body.Contains("protocol"));
    // The search covers the raw body text and not one chosen member, so the key would be found
    // under whatever name it was sent.
    EXPECT_EQ(request->body().find(privateKey), std::string::npos)
        << "the private key never leaves the device";
    // Key 2 belongs to the login and is held from the request until its reply; sign-up holds key 1
    // instead.
    EXPECT_EQ(Interface().SpinnerKeySet(), (std::set<int32_t>{2}));

    ReplyAndStep(request, 200, LoginReply(R"({"user_id":"tabby01","gem":12,"food_count":3})"));
    // A manual login stores the typed id and key after the server has accepted them. The failure
    // cases further down check that a refused login leaves no id file.
    EXPECT_EQ(ReadAccountFile(BasicConstants::USER_ID_FILE_NAME), "tabby01");
    EXPECT_EQ(ReadAccountFile(BasicConstants::PRIVATE_KEY_FILE_NAME), privateKey);
    EXPECT_EQ(Player().GetPlayerName(), "tabby01");
    EXPECT_EQ(Player().PrivateKey(), privateKey);
    EXPECT_EQ(Player().GetPlayerGem(), 12u);
    EXPECT_EQ(Player().GetPlayerSnack(), 3u);
    // The block hash of the reply has to reach both the network side and the heartbeat, so each is
    // checked by itself.
    EXPECT_EQ(Network().BlockHash(), "blk7");
    EXPECT_EQ(_heartBeat->BlockHash(), "blk7");
    EXPECT_TRUE(Interface().SpinnerKeySet().empty());

    // Both market lists are asked for, for the id of the account file.
    auto petShop = WaitingFor("/get_auction_cat_list");
    auto crossBreed = WaitingFor("/get_breed_auction_cat_list");
    ASSERT_TRUE(petShop);
    ASSERT_TRUE(crossBreed);
    EXPECT_EQ(BodyOf(*petShop)["user_id"].AsString(), "tabby01");
    EXPECT_EQ(BodyOf(*crossBreed)["user_id"].AsString(), "tabby01");
}

TEST_F(LoginProcessorTest, AutomaticLoginLeavesTheAccountFilesAlone) {
    WriteAccount("tabby01", "stored-key");
    // The key need not be a real one here: the reply is scripted, and the test looks at what
    // happens to the stored account and not at the signature.
    _login->RequestAutoLogin("tabby01", "stored-key");
    auto request = WaitingFor("/login");
    ASSERT_TRUE(request);
    // This result has neither gems nor food, so it also shows that a login succeeds when those
    // members are absent.
    ReplyAndStep(request, 200, LoginReply(R"({"user_id":"tabby01"})"));
    EXPECT_EQ(Player().PrivateKey(), "stored-key");
    EXPECT_EQ(ReadAccountFile(BasicConstants::USER_ID_FILE_NAME), "tabby01");
    EXPECT_EQ(ReadAccountFile(BasicConstants::PRIVATE_KEY_FILE_NAME), "stored-key");
    EXPECT_TRUE(WaitingFor("/get_auction_cat_list"));
}

TEST_F(LoginProcessorTest, LoginReplyFillsThePlayerState) {
    // Left from an earlier session: cleared by the login.
    Player().SetPetShopUserCat(55, 1, "old", 1, 10);
    Player().SetReceiveMail(77, 1, "old", "2026-01-01 00:00:00", 1);

    // ParsingLogin is called directly, without a login request before it, so the user id has to be
    // set by hand first.
    _login->SetCreateUserId("tabby01");
    _login->ParsingLogin(JsonValue::Parse(LoginReply(R"({
        "user_id":"tabby01","gem":18446744073709551615,"food_count":4,
        "next_cat_box_date":"2026-03-01 12:29:30",
        "cat_info":{
            "cat_list":[{"cat_serial_index":7,"generation":2,"satiety":10,"last_feed_time":"2026-03-01 11:00:00"},
                        {"cat_serial_index":8,"generation":3}],
            "breed_auction_cat_list":{"8":{"price":40,"expired_date":"2026-03-02 11:59:30"}}},
        "message_info":{
            "receive_message_list":[
                {"message_index":1,"time":"2026-03-01 10:00:00","type":1,"target_user_id":"gm","gem":5,
                 "cat_info":{"cat_serial_index":90,"generation":1}},
                {"message_index":2,"time":"2026-03-01 10:00:00","type":3,"target_user_id":"b","gem":9,
                 "cat_info":{"cat_serial_index":91,"generation":4,"parents":[7,8]}}],
            "send_message_list":[{"message_index":3,"time":"2026-03-01 09:00:00","target_user_id":"friend"}]}})"))
                             .value());

    // The delay is device time minus server time, 12:00:00 - 11:59:30 = 30 seconds, and is
    // positive when the device is ahead.
    EXPECT_EQ(Player().TimeDelay().Ticks(), Helper::TimeSpan::FromSeconds(30).Ticks());
    // This is 2^64 - 1, the largest unsigned 64-bit value. It would be changed by a detour through
    // a double or a signed integer, so it proves that the amount is kept as unsigned 64-bit from
    // the parser to the player.
    EXPECT_EQ(Player().GetPlayerGem(), 18446744073709551615ull);
    EXPECT_EQ(Player().GetPlayerSnack(), 4u);
    // The box opens at 12:29:30 server time and the server clock stands at 11:59:30, which leaves
    // 1800 seconds. Measured against the uncorrected device clock it would be 1770.
    EXPECT_EQ(Player().GetNextCatBoxOpenScheduleRemainTime(), 30 * 60);
    // Serial 0 is not in the cat_list of the reply; the login adds this cat itself.
    ASSERT_NE(Player().GetOwnedCatWithSerial(0), nullptr) << "the starter cat";
    ASSERT_NE(Player().GetOwnedCatWithSerial(7), nullptr);
    EXPECT_EQ(Player().GetOwnedCatWithSerial(7)->_gen, 2);
    ASSERT_NE(Player().GetOwnedCatWithSerial(8), nullptr);
    // Cat 8 is in cat_list and is also a key of breed_auction_cat_list. The second entry does not
    // make another cat but marks the owned one as offered for breeding, at price 40.
    EXPECT_TRUE(Player().GetOwnedCatWithSerial(8)->_crossBreeding);
    EXPECT_EQ(Player().GetOwnedCatWithSerial(8)->_price, 40u);
    EXPECT_TRUE(Player().GetPetShopUserCatList().empty());

    ASSERT_EQ(Player().GetMailReceiveList().size(), 2u);
    // Mail 77 was put in before the login, so its absence shows that the received list is replaced
    // and not appended to.
    EXPECT_EQ(Player().GetReceiveMailWithSerial(77), nullptr);
    EXPECT_EQ(Player().GetReceiveMailWithSerial(1)->_catSerial, 0) << "a present mail carries no cat";
    EXPECT_EQ(Player().GetReceiveMailWithSerial(1)->_gem, 5);
    // Mail 2 is of type 3 and keeps its cat, while the type 1 mail above drops cat 90 although the
    // reply contained it.
    EXPECT_EQ(Player().GetReceiveMailWithSerial(2)->_catSerial, 91);
    EXPECT_EQ(Player().GetReceiveMailWithSerial(2)->_gen, 4);
    ASSERT_EQ(Player().GetMailSendList().size(), 1u);
    EXPECT_NE(Player().GetSendMailWithSerial(3), nullptr);
}

TEST_F(LoginProcessorTest, LoginReplyWithoutResultLeavesOnlyTheStarterCat) {
    // An owned cat is planted first, so that the count of 1 below proves the old cats were
    // cleared.
    Player().SetOwnedCat(5, 1, "", 1);
    _login->ParsingLogin(JsonValue::Parse(LoginReply("")).value());
    // The hash and the date stand outside the result, so they are applied even when the result is
    // absent.
    EXPECT_EQ(Network().BlockHash(), "blk7");
    EXPECT_EQ(_heartBeat->BlockHash(), "blk7");
    EXPECT_EQ(Player().TimeDelay().Ticks(), Helper::TimeSpan::FromSeconds(30).Ticks());
    EXPECT_EQ(Player().GetOwnedCatDic().Count(), 1u);
    EXPECT_NE(Player().GetOwnedCatWithSerial(0), nullptr);
}

TEST_F(LoginProcessorTest, MainSceneLoadsOnceAfterBothMarketListsInEitherOrder) {
    for (bool petShopFirst : {true, false}) {
        SCOPED_TRACE(petShopFirst ? "pet shop first" : "breeding market first");
        // Each order starts from a fresh world. What the fixture had set up and this test relies
        // on, such as the UI root, the processor and the scene listener, is therefore made again
        // below.
        Engine::World::Reset();
        ForgetManagers();
        _uiRoot = Engine::GameObject::Create("UI Root");
        _uiRoot->AddComponent<Widgets::UIRoot>();
        Player().SetPlayerName("tabby01");
        _login = Engine::GameObject::Create("LoginProcessor")->AddComponent<LoginProcessor>();
        _loadedScenes = 0;
        // The listener is added again after the reset. A listener surviving from before would
        // count each load twice and break the check for exactly 1 at the end.
        _sceneListener =
            Engine::SceneManager::sceneLoaded().Add([this](const Engine::Scene&) { ++_loadedScenes; });
        // The market requests take their user id from the account file, so it must exist before
        // they are sent.
        WriteAccount("tabby01", "k");

        _login->RequestGetPetShopCatList();
        _login->RequestGetCrossBreedCatList();
        auto petShop = WaitingFor("/get_auction_cat_list");
        auto crossBreed = WaitingFor("/get_breed_auction_cat_list");
        // Both keys are put up by hand, so the test can see that the first list does not clear the
        // spinner and that the second one does.
        Interface().ShowSpinner(21);
        Interface().ShowSpinner(2);
        // The owner decides where a cat goes: 30 belongs to the player tabby01 and lands among the
        // player's own offers, while 31 belongs to someone else and lands among the offers of
        // other users.
        const std::string petShopList = R"({"result":{"cat_info":{"cat_list":[
            {"cat_serial_index":30,"owner_user_id":"tabby01","price":5},
            {"cat_serial_index":31,"owner_user_id":"other","price":6}]}}})";
        const std::string breedList =
            R"({"result":{"cat_info":{"cat_list":[{"cat_serial_index":40,"owner_user_id":"x"}]}}})";
        ReplyAndStep(petShopFirst ? petShop : crossBreed, 200, petShopFirst ? petShopList : breedList);
        // A load started too early might need several steps to show up, so some are run before the
        // counter is checked.
        for (int i = 0; i < 5; ++i) Step();
        EXPECT_EQ(_loadedScenes, 0) << "not before the second list";
        EXPECT_FALSE(Interface().SpinnerKeySet().empty());
        ReplyAndStep(petShopFirst ? crossBreed : petShop, 200, petShopFirst ? breedList : petShopList);
        EXPECT_TRUE(Interface().SpinnerKeySet().empty());
        ASSERT_TRUE(StepUntilScene("MainScene"));
        // Further steps after the scene has loaded would reveal a second load, in case each list
        // triggered one of its own.
        Step(5);
        EXPECT_EQ(_loadedScenes, 1);
        EXPECT_NE(Player().GetPetShopMyCatWithSerial(30), nullptr);
        EXPECT_NE(Player().GetPetShopUserCatWithSerial(31), nullptr);
        EXPECT_NE(Player().GetCrossBreedCatWithSerial(40), nullptr);
    }
}

TEST_F(LoginProcessorTest, FailedMarketListKeepsThePlayerOnTheTitleScreen) {
    WriteAccount("tabby01", "k");
    _login->RequestGetPetShopCatList();
    _login->RequestGetCrossBreedCatList();
    auto petShop = WaitingFor("/get_auction_cat_list");
    auto crossBreed = WaitingFor("/get_breed_auction_cat_list");
    ReplyAndStep(petShop, 500, R"({"error_code":1})");
    // An empty list is still a successful reply. The missing scene load therefore comes from the
    // failed pet shop list alone.
    ReplyAndStep(crossBreed, 200, R"({"result":{"cat_info":{"cat_list":[]}}})");
    Step(20);
    EXPECT_EQ(_loadedScenes, 0);
    // The failed list is silent: the player stays where they are and no error popup appears.
    EXPECT_FALSE(ShownErrorCode().has_value());
}

TEST_F(LoginProcessorTest, FailedLoginShowsServerErrorsButNotAWrongIdOrKey) {
    // An empty popup value means that no popup is expected.
    struct Case {
        std::string body;
        std::optional<int32_t> popup;
        bool automatic;
    };
    // Codes 2 and 3 are silent on a manual login but raise the popup on an automatic one, and code
    // 5 is shown on a manual login. An empty body carries no code, so nothing is shown in either
    // mode.
    const std::vector<Case> cases = {
        {R"({"error_code":2})", std::nullopt, false},
        {R"({"error_code":3})", std::nullopt, false},
        {R"({"error_code":5})", 5, false},
        {"", std::nullopt, false},
        {R"({"error_code":2})", 2, true},
        {R"({"error_code":3})", 3, true},
        {"", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body + (c.automatic ? " automatic" : " manual"));
        // The popup of the previous case is taken down first; otherwise its code could be mistaken
        // for the result of this one.
        Interface().HideNetworkErrorPopup();
        Step();
        if (c.automatic) {
            _login->RequestAutoLogin("tabby01", "k");
        } else {
            _login->RequestLogin("tabby01", "k");
        }
        EXPECT_EQ(Interface().SpinnerKeySet(), (std::set<int32_t>{2}));
        // The HTTP status is the same in all cases, so the differences come from the error code in
        // the body and from the kind of login.
        ReplyAndStep(LastWaiting(), 401, c.body);
        EXPECT_EQ(ShownErrorCode(), c.popup);
        EXPECT_TRUE(Interface().SpinnerKeySet().empty());
        // A refused login must not leave an id file behind, whichever way it was started.
        EXPECT_FALSE(ReadAccountFile(BasicConstants::USER_ID_FILE_NAME));
    }
}

TEST_F(LoginProcessorTest, SignUpWaitsForTheCreationBlockBeforeWritingTheAccount) {
    ASSERT_TRUE(_login->SignUp("newcat"));
    auto request = WaitingFor("/auth_create");
    ASSERT_TRUE(request);
    const JsonValue body = BodyOf(*request);
    EXPECT_FALSE(body["publickey"].AsString().empty());
    // The processor keeps the public key it sent. It is needed later to recognise its own creation
    // in a block.
    EXPECT_EQ(body["publickey"].AsString(), _login->CreatePublicKey());
    EXPECT_FALSE(body["signature"].AsString().empty());
    // The data member is JSON text inside a string, so it has to be parsed a second time to reach
    // the user id.
    EXPECT_EQ(JsonValue::Parse(body["data"].AsString()).value()["user_id"].AsString(), "newcat");
    EXPECT_EQ(_login->CreateUserId(), "newcat");
    EXPECT_EQ(Interface().SpinnerKeySet(), (std::set<int32_t>{1}));

    ReplyAndStep(request, 200, R"({"last_block_hash":"genesis"})");
    EXPECT_EQ(Network().BlockHash(), "genesis");
    EXPECT_EQ(_heartBeat->BlockHash(), "genesis");
    EXPECT_EQ(Interface().SpinnerKeySet(), (std::set<int32_t>{1})) << "the spinner waits for the block";
    // Until the creation is in a block the account does not exist for the game, so nothing is
    // stored after the bare acceptance.
    EXPECT_FALSE(ReadAccountFile(BasicConstants::USER_ID_FILE_NAME));

    // The title scene's heartbeat brings the creation back.
    auto heartBeat = WaitingFor("/heart_beat");
    // The heartbeat is sent on its own schedule, so the test steps until a request appears and
    // gives up after 20 steps.
    for (int i = 0; i < 20 && !heartBeat; ++i) {
        Step();
        heartBeat = WaitingFor("/heart_beat");
    }
    ASSERT_TRUE(heartBeat);
    // The transaction repeats the id and the public key of the request, which ties it to this
    // sign-up.
    ReplyAndStep(
        heartBeat, 200,
        R"({"last_block_hash":"b1","block_list":[{"transation_list":[{"type":1,"user_id":"newcat","add_data":{"publickey":")" +
            _login->CreatePublicKey() + R"("}}]}]})");
    EXPECT_TRUE(Interface().SpinnerKeySet().empty());
    EXPECT_EQ(ReadAccountFile(BasicConstants::USER_ID_FILE_NAME), "newcat");
    const auto key = ReadAccountFile(BasicConstants::PRIVATE_KEY_FILE_NAME);
    ASSERT_TRUE(key);
    // SignUp takes just an id and makes the key pair itself, so the test has no expected private
    // key to compare with and checks that one was written.
    EXPECT_FALSE(key->empty());
}

TEST_F(LoginProcessorTest, RefusedSignUpWritesNoAccount) {
    ASSERT_TRUE(_login->SignUp("takencat"));
    ReplyAndStep(WaitingFor("/auth_create"), 400, R"({"error_code":4})");
    EXPECT_EQ(ShownErrorCode(), 4);
    EXPECT_TRUE(Interface().SpinnerKeySet().empty());

    // This has the type, the id and the public key of the refused request, as a real creation
    // would. After the refusal it must no longer lead to an account being written.
    JsonValue refused = JsonValue::MakeObject();
    refused.Set("type", 1);
    refused.Set("user_id", "takencat");
    refused.Member("add_data").Set("publickey", _login->CreatePublicKey());
    _heartBeat->ClassifyHeartBeatTransation(1, refused, false);
    EXPECT_FALSE(ReadAccountFile(BasicConstants::USER_ID_FILE_NAME));
    EXPECT_FALSE(ReadAccountFile(BasicConstants::PRIVATE_KEY_FILE_NAME));
}

// ---- unregistration -------------------------------------------------------------------------------------

TEST_F(LoginProcessorTest, UnregistrationDeletesTheAccountWhenItsBlockArrives) {
    // The request is signed, so a real key pair is generated and given to the player.
    std::string privateKey;
    std::string publicKey;
    std::string signature;
    Utils::PawmarkCrypto::CryptoGenerateKey("x", privateKey, publicKey, signature);
    Player().SetPlayerName("tabby01");
    Player().SetPrivateKey(privateKey);
    // The files must exist beforehand, or their absence at the end would prove nothing.
    WriteAccount("tabby01", privateKey);
    auto* user = Engine::GameObject::Create("UserProcessor")->AddComponent<UserProcessor>();
    auto* heartBeat = Engine::GameObject::Create("MainHeartBeat")->AddComponent<HeartBeatProcessor>();

    user->RequestUnregistration();
    auto request = WaitingFor("/unregistration");
    ASSERT_TRUE(request);
    const JsonValue body = BodyOf(*request);
    EXPECT_EQ(body["user_id"].AsString(), "tabby01");
    // The same number 19 serves as the protocol, as the spinner key and as the type of the
    // transaction that completes the unregistration.
    EXPECT_EQ(body["protocol"].AsInt(), 19);
    EXPECT_FALSE(body["signature"].AsString().empty());
    EXPECT_EQ(Interface().SpinnerKeySet(), (std::set<int32_t>{19}));
    ReplyAndStep(request, 200, "{}");
    EXPECT_EQ(Interface().SpinnerKeySet(), (std::set<int32_t>{19})) << "the immediate reply does nothing";

    JsonValue done = JsonValue::MakeObject();
    done.Set("type", 19);
    done.Set("user_id", "tabby01");
    // The transaction is handed straight to the heartbeat processor instead of travelling in a
    // scripted heartbeat reply. It releases the spinner, deletes both files and leads back to the
    // title scene.
    heartBeat->ClassifyHeartBeatTransation(19, done, true);
    EXPECT_TRUE(Interface().SpinnerKeySet().empty());
    EXPECT_FALSE(ReadAccountFile(BasicConstants::USER_ID_FILE_NAME));
    EXPECT_FALSE(ReadAccountFile(BasicConstants::PRIVATE_KEY_FILE_NAME));
    ASSERT_TRUE(StepUntilScene("TitleScene"));
}

TEST_F(LoginProcessorTest, FailedUnregistrationShowsItsErrorAndReleasesTheSpinner) {
    Player().SetPlayerName("tabby01");
    auto* user = Engine::GameObject::Create("UserProcessor")->AddComponent<UserProcessor>();
    user->RequestUnregistration();
    // No transaction follows a refused request, so the error reply itself has to release the
    // spinner.
    ReplyAndStep(WaitingFor("/unregistration"), 403, R"({"error_code":2})");
    EXPECT_EQ(ShownErrorCode(), 2);
    EXPECT_TRUE(Interface().SpinnerKeySet().empty());
}

}  // namespace
}  // namespace Pawmark::Processor
