/*
 * Follows a request through the network manager, from the posted address and body to the handler
 * that gets the reply. Send names two handlers on the recorder, the fake backend holds the request
 * until a test answers or fails it, and the next frame delivers the outcome. Two separate
 * decisions are checked: the transport's result picks the done or the fail handler, while a reply
 * without a STATUS header, or no reply, leads to the time-out message and no handler call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/common/NetworkProtocolType.h"
#include "game/network/NetworkManager.h"
#include "tests/game/transport/TransportTestWorld.h"

namespace Pawmark::Network {
namespace {

using Common::NetworkProtocolType;
using Engine::JsonValue;

// Records every reply handed to its two handlers.
class ReplyRecorder : public Engine::Component {
public:
    // The handler's name is stored with the value, since both handlers write to one list and their
    // order matters.
    struct Call {
        std::string handler;
        JsonValue reply;
    };
    void Done(const JsonValue& reply) { calls.push_back({"Done", reply}); }
    void Fail(const JsonValue& reply) { calls.push_back({"Fail", reply}); }
    static void RegisterMembers(Engine::TypeInfo<ReplyRecorder>& info) {
        // The manager is given handler names as strings, so both methods have to be registered
        // under the names that Send passes.
        info.Method("Done", &ReplyRecorder::Done).Method("Fail", &ReplyRecorder::Fail);
    }
    std::vector<Call> calls;
};

class NetworkManagerTest : public Testing::TransportTestWorld {
protected:
    void SetUp() override {
        // The base class sets up the world first; the requester created next lives in it.
        TransportTestWorld::SetUp();
        _recorder = Engine::GameObject::Create("Requester")->AddComponent<ReplyRecorder>();
    }

    // The defaults suit the recorder's two handlers. A body of nullopt sends a request without
    // data.
    void Send(NetworkProtocolType protocol, std::optional<JsonValue> body, std::string done = "Done",
              std::string fail = "Fail") {
        Network().ExecuteNetwork(protocol, std::move(body), _recorder, std::move(done), std::move(fail));
    }

    // The keys are written out in the order they are set, and tests compare the body as text, so
    // changing the order here breaks them.
    static JsonValue Body() {
        JsonValue body = JsonValue::MakeObject();
        body.Set("user_id", "tabby01");
        body.Set("protocol", 10);
        return body;
    }

    ReplyRecorder* _recorder = nullptr;
};

TEST_F(NetworkManagerTest, PostsTheJsonBodyToTheOperationPathOnTheConfiguredServer) {
    Send(NetworkProtocolType::CAT_FEED, Body());
    Send(NetworkProtocolType::HEART_BEAT, Body());
    // Neither request has been answered, so both are still waiting, in the order they were sent.
    ASSERT_EQ(Waiting().size(), 2u);
    const auto& feed = *Waiting()[0];
    EXPECT_EQ(feed.url(), "https://game.test:8443/cat_feed");
    EXPECT_EQ(feed.headerName(), "Content-Type");
    EXPECT_EQ(feed.headerValue(), "application/json");
    EXPECT_EQ(feed.body(), R"({"user_id":"tabby01","protocol":10})");
    EXPECT_EQ(Waiting()[1]->url(), "https://game.test:8443/heart_beat");
}

TEST_F(NetworkManagerTest, DefaultPortIsTheHttpsPort) {
    // Drops the test world's port 8443, so the address has to fall back on 443.
    Common::NetworkConstants::ResetSettings();
    Common::NetworkConstants::SetServerUrl("pawmark.example");
    EXPECT_EQ(NetworkManager::MakeUrl(NetworkProtocolType::LOGIN), "https://pawmark.example:443/login");
}

TEST_F(NetworkManagerTest, ReplyArrivesInALaterFrameAtTheDoneHandler) {
    Send(NetworkProtocolType::CAT_FEED, Body());
    // Only queues the answer; the handler runs when Step lets the frame poll for it.
    Reply(LastWaiting(), 200, R"({"result":{"gem":5}})");
    EXPECT_TRUE(_recorder->calls.empty()) << "nothing is delivered before the frame polls the backend";
    Step();
    ASSERT_EQ(_recorder->calls.size(), 1u);
    EXPECT_EQ(_recorder->calls[0].handler, "Done");
    EXPECT_EQ(_recorder->calls[0].reply["result"]["gem"].AsInt(), 5);
}

TEST_F(NetworkManagerTest, HttpErrorGoesToTheFailHandlerWithItsBody) {
    Send(NetworkProtocolType::CAT_FEED, Body());
    ReplyAndStep(LastWaiting(), 400, R"({"error_code":11})");
    ASSERT_EQ(_recorder->calls.size(), 1u);
    EXPECT_EQ(_recorder->calls[0].handler, "Fail");
    EXPECT_EQ(_recorder->calls[0].reply["error_code"].AsInt(), 11);
    EXPECT_TRUE(Logged("Network Error: HTTP/1.1 400"));
}

TEST_F(NetworkManagerTest, HandlersAlwaysReceiveAValue) {
    // A failed reply without a body and a body that is not JSON both arrive as an empty value.
    Send(NetworkProtocolType::CAT_FEED, Body());
    // The first request is finished before the second is sent, so LastWaiting means a different
    // request each time.
    ReplyAndStep(LastWaiting(), 500, "");
    Send(NetworkProtocolType::CAT_FEED, Body());
    ReplyAndStep(LastWaiting(), 200, "<html>not json</html>");
    ASSERT_EQ(_recorder->calls.size(), 2u);
    EXPECT_EQ(_recorder->calls[0].handler, "Fail");
    EXPECT_TRUE(_recorder->calls[0].reply.IsNone());
    EXPECT_EQ(_recorder->calls[1].handler, "Done");
    EXPECT_TRUE(_recorder->calls[1].reply.IsNone());
}

TEST_F(NetworkManagerTest, RepliesAreDispatchedInTheOrderTheyFinish) {
    Send(NetworkProtocolType::CAT_FEED, Body());
    // The names are swapped for this request, so a success that is recorded as "Fail" proves that
    // each reply uses the names of its own request.
    Send(NetworkProtocolType::BUY_SNACK, Body(), "Fail", "Done");
    auto first = Waiting()[0];
    auto second = Waiting()[1];
    // Answered in reverse order within one frame: the calls must come as 2, then 1, and not in
    // sending order.
    Reply(second, 200, R"({"n":2})");
    Reply(first, 200, R"({"n":1})");
    Step();
    ASSERT_EQ(_recorder->calls.size(), 2u);
    EXPECT_EQ(_recorder->calls[0].reply["n"].AsInt(), 2);
    EXPECT_EQ(_recorder->calls[0].handler, "Fail")
        << "the second request named its handlers the other way round";
    EXPECT_EQ(_recorder->calls[1].reply["n"].AsInt(), 1);
}

TEST_F(NetworkManagerTest, StatusDecidesOnlyWhetherTheReplyIsDispatched) {
    // An unreadable status line and a reply without headers give code 0 and still reach the handler.
    Send(NetworkProtocolType::CAT_FEED, Body());
    // "HTTP/1.1 OK" has just two pieces where three are needed, so its code is 0. The transport
    // still reports 200, and that picks the done handler.
    ASSERT_TRUE(_backend->Respond(LastWaiting(), 200, R"({"a":1})", {{"STATUS", "HTTP/1.1 OK"}}));
    Send(NetworkProtocolType::CAT_FEED, Body());
    ASSERT_TRUE(_backend->Respond(LastWaiting(), 200, R"({"a":2})"));
    Step();
    ASSERT_EQ(_recorder->calls.size(), 2u);
    EXPECT_EQ(_recorder->calls[0].handler, "Done");
    EXPECT_EQ(_recorder->calls[1].handler, "Done");
    EXPECT_TRUE(LoggedError("invalid response status: HTTP/1.1 OK"));
    EXPECT_TRUE(LoggedError("no response headers."));
    EXPECT_FALSE(ShownErrorCode().has_value());
}

TEST_F(NetworkManagerTest, NoStatusHeaderShowsTheTimeOutAndCallsNoHandler) {
    // Two keys hold the spinner, to show that a time-out releases every key and not just one.
    Interface().ShowSpinner(10);
    Interface().ShowSpinner(9);
    Send(NetworkProtocolType::CAT_FEED, Body());
    // There are headers, but no STATUS among them, which gives code -1 even though the transport
    // saw 200.
    ASSERT_TRUE(_backend->Respond(LastWaiting(), 200, R"({"a":1})", {{"Content-Type", "application/json"}}));
    Step();
    EXPECT_TRUE(_recorder->calls.empty());
    EXPECT_EQ(ShownErrorCode(), -1);
    EXPECT_TRUE(Interface().SpinnerKeySet().empty());
    // The key set empties at once, but the spinner object is gone only after a further frame.
    Step();
    EXPECT_EQ(Interface().Spinner(), nullptr);
}

TEST_F(NetworkManagerTest, RequestThatGotNoReplyShowsTheTimeOut) {
    Interface().ShowSpinner(10);
    Send(NetworkProtocolType::CAT_FEED, Body());
    // The transport failed, so there is no reply at all; the outcome is the same time-out as for a
    // missing STATUS header.
    ASSERT_TRUE(_backend->Fail(LastWaiting(), "Couldn't connect to server"));
    Step();
    EXPECT_TRUE(_recorder->calls.empty());
    EXPECT_EQ(ShownErrorCode(), -1);
    EXPECT_TRUE(Interface().SpinnerKeySet().empty());
    EXPECT_TRUE(Logged("Network Error: Couldn't connect to server"));
}

TEST_F(NetworkManagerTest, TimeOutListenerOfTheOperationIsCalled) {
    std::vector<NetworkProtocolType> released;
    // The listener is kept in static state and refers to the local vector, so it has to be cleared
    // before this test returns.
    NetworkManager::SetTimeOutListener(NetworkProtocolType::CAT_FEED,
                                       [&](const NetworkInfo& info) { released.push_back(info.Protocol()); });
    // No listener is set for this operation, so its failure must not add an entry.
    Send(NetworkProtocolType::BUY_SNACK, Body());
    Send(NetworkProtocolType::CAT_FEED, Body());
    auto snack = Waiting()[0];
    auto feed = Waiting()[1];
    ASSERT_TRUE(_backend->Fail(snack, "down"));
    ASSERT_TRUE(_backend->Fail(feed, "down"));
    Step();
    NetworkManager::SetTimeOutListener(NetworkProtocolType::CAT_FEED, {});
    EXPECT_EQ(released, std::vector<NetworkProtocolType>{NetworkProtocolType::CAT_FEED});
}

TEST_F(NetworkManagerTest, ReplyToADestroyedRequesterOrAnUnknownHandlerHasNoEffect) {
    // Each request gets the outcome whose handler cannot be called: a success with an unregistered
    // name, and an error with an empty fail name.
    Send(NetworkProtocolType::CAT_FEED, Body(), "NoSuchHandler", "Fail");
    Send(NetworkProtocolType::CAT_FEED, Body(), "Done", "");
    auto unknownHandler = Waiting()[0];
    auto noFailHandler = Waiting()[1];
    Reply(unknownHandler, 200, "{}");
    Reply(noFailHandler, 400, R"({"error_code":1})");
    Step();
    EXPECT_TRUE(_recorder->calls.empty()) << "an unknown name and an empty fail handler call nothing";

    Send(NetworkProtocolType::CAT_FEED, Body());
    auto pending = LastWaiting();
    // The request is still pending when its requester goes. The Step completes the destruction
    // before the reply comes in.
    Engine::GameObject::Destroy(_recorder->gameObject());
    Step();
    Reply(pending, 200, "{}");
    Step();  // must not reach the destroyed component
    EXPECT_FALSE(ShownErrorCode().has_value());
}

TEST_F(NetworkManagerTest, DebugModeLogsEachRequestAndReply) {
    Send(NetworkProtocolType::CAT_FEED, Body());
    // A request without data is logged with a fixed text in place of the body and is sent with an
    // empty string.
    Send(NetworkProtocolType::CAT_FEED, std::nullopt);
    EXPECT_TRUE(Logged(" Requested.."));
    EXPECT_TRUE(Logged(R"({"user_id":"tabby01","protocol":10})"));
    EXPECT_TRUE(Logged("No Requested Data"));
    EXPECT_EQ(Waiting()[1]->body(), "");
    auto withBody = Waiting()[0];
    auto withoutBody = Waiting()[1];
    Reply(withBody, 200, R"({"ok":true})");
    Reply(withoutBody, 500, "");
    Step();
    EXPECT_TRUE(Logged(" Responsed.."));
    EXPECT_TRUE(Logged(R"({"ok":true})"));
    EXPECT_TRUE(Logged("No Responsed Data"));

    // Without this the lines logged above would still match and the two checks below would fail.
    _logLines.clear();
    Network().SetDebugMode(false);
    Send(NetworkProtocolType::CAT_FEED, Body());
    ReplyAndStep(LastWaiting(), 200, "{}");
    EXPECT_FALSE(Logged("Requested.."));
    EXPECT_FALSE(Logged("Responsed.."));
}

TEST_F(NetworkManagerTest, InstanceIsCreatedOnceAndSurvivesSceneLoads) {
    NetworkManager* manager = &Network();
    EXPECT_EQ(manager->gameObject()->name(), "NetworkManager");
    EXPECT_EQ(NetworkManager::Instance(), manager);
    // The hash serves as a mark: finding it again after the scene load shows that the manager kept
    // its state.
    manager->SetBlockHash("abc");
    ASSERT_TRUE(Engine::SceneManager::LoadScene("MainScene"));
    Step();
    ASSERT_EQ(NetworkManager::Instance(), manager);
    EXPECT_EQ(manager->BlockHash(), "abc");

    // Once destroyed, the manager is not created anew by Instance(), unlike on first use.
    Engine::GameObject::Destroy(manager->gameObject());
    Step();
    EXPECT_EQ(NetworkManager::Instance(), nullptr) << "no new manager once it has been destroyed";
    Engine::Application::SetRunning(false);
    // Clears the memory of the destroyed manager, so that the null below can come only from the
    // game not running.
    NetworkManager::ResetInstanceState();
    EXPECT_EQ(NetworkManager::Instance(), nullptr) << "none while the game is not running";
    // The running flag is global, so it is put back for whatever runs next.
    Engine::Application::SetRunning(true);
}

}  // namespace
}  // namespace Pawmark::Network
