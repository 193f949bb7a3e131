/*
 * Checks that a routine awaiting a web request resumes when the frame loop delivers the reply,
 * first with a fake backend answered by the test and then over real HTTPS. WebRequestPump joins
 * the two: while it is installed, stepping the World polls the current backend, which completes
 * requests and lets their routines continue. Backend, pump and World are global state, so the
 * tests set them up and take them down again.
 */
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/net/FakeWebBackend.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestPump.h"
#include "engine/net/curl/CurlWebBackend.h"
#include "tests/net/TestTlsServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Engine::FakeWebBackend;
using Engine::WebRequest;
using Engine::World;

// Simulated time handed to each step; stepping with the fake backend needs no real waiting.
constexpr float kFrame = 1.0f / 60.0f;

// The request is taken by value, so the suspended routine keeps it alive; the log is a bare
// pointer and must outlive the routine. A success logs "reply c", while a failure without a body
// logs "reply  / timed out", with two spaces around the empty text.
Engine::Routine AwaitReply(std::shared_ptr<WebRequest> request, std::vector<std::string>* log) {
    log->push_back("sent " + request->url());
    co_await request;
    log->push_back("reply " + request->text() + (request->error().empty() ? "" : " / " + request->error()));
}

class WebRequestRoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        WebRequest::SetBackend(_backend);
        Engine::WebRequestPump::Install();
    }
    // Undoes SetUp so that no hook, backend or World state carries over into the next test.
    void TearDown() override {
        Engine::WebRequestPump::Uninstall();
        WebRequest::SetBackend(nullptr);
        World::Reset();
    }

    std::shared_ptr<FakeWebBackend> _backend = std::make_shared<FakeWebBackend>();
};

TEST_F(WebRequestRoutineTest, RoutineResumesInTheFrameItsReplyIsDelivered) {
    auto request = WebRequest::Post("https://h/login", "{}");
    std::vector<std::string> log;
    Engine::Coroutine routine = Engine::StartRoutine(AwaitReply(request, &log));
    // Starting the routine runs it at once up to its co_await, before any frame is stepped.
    EXPECT_EQ(log, (std::vector<std::string>{"sent https://h/login"}));

    World::StepFrames(3, kFrame);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(routine.IsDone());

    // This only prepares the reply; the routine goes on in the next step, when the pump polls the
    // backend.
    _backend->Respond(request, 400, "{\"error_code\":3}");
    World::Step(kFrame);
    EXPECT_EQ(log.back(), "reply {\"error_code\":3} / HTTP/1.1 400 Bad Request");
    EXPECT_TRUE(routine.IsDone());
}

TEST_F(WebRequestRoutineTest, RoutinesResumeInTheOrderTheirRepliesArrive) {
    std::vector<std::shared_ptr<WebRequest>> requests;
    std::vector<std::string> log;
    for (const char* path : {"a", "b", "c"}) {
        requests.push_back(WebRequest::Post(std::string("https://h/") + path, ""));
        Engine::StartRoutine(AwaitReply(requests.back(), &log));
    }
    // Drops the three "sent" lines, so the log below holds replies only.
    log.clear();
    _backend->Respond(requests[2], 200, "c");
    World::Step(kFrame);
    // Two replies in one frame must resume their routines in the order they were given, a before
    // b, although c was posted last and has already finished.
    _backend->Respond(requests[0], 200, "a");
    _backend->Fail(requests[1], "timed out");
    World::Step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"reply c", "reply a", "reply  / timed out"}));
}

// Counts how often the frame loop polls it.
class CountingBackend : public FakeWebBackend {
public:
    void Poll() override {
        ++polls;
        // Passing the call on keeps the fake's deliveries working while they are counted.
        FakeWebBackend::Poll();
    }
    int polls = 0;
};

TEST_F(WebRequestRoutineTest, PumpPollsOncePerFrameOnlyWhileInstalled) {
    auto counting = std::make_shared<CountingBackend>();
    WebRequest::SetBackend(counting);
    Engine::WebRequestPump::Install();  // a second install keeps one hook
    EXPECT_TRUE(Engine::WebRequestPump::Installed());
    World::StepFrames(3, kFrame);
    // Three polls for three frames, where a doubled hook would give six.
    EXPECT_EQ(counting->polls, 3);

    Engine::WebRequestPump::Uninstall();
    EXPECT_FALSE(Engine::WebRequestPump::Installed());
    auto unpolled = WebRequest::Post("https://h/y", "");
    // The reply is ready but nothing polls any more, so the count stays at 3 and the request stays
    // open.
    counting->Respond(unpolled, 200, "");
    World::StepFrames(2, kFrame);
    EXPECT_EQ(counting->polls, 3);
    EXPECT_FALSE(unpolled->IsDone());
}

// Does not use the fixture, so it resets the World and installs backend and pump itself.
TEST(WebRequestRoutineOverHttpsTest, RoutineAwaitsARealRequestWhileFramesRun) {
    NetTest::TestCertificates certificates;
    NetTest::TestHttpsServer server(certificates);
    server.server().Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(request.body, "application/json");
    });
    ASSERT_TRUE(server.Start());

    World::Reset();
    auto backend = std::make_shared<Engine::CurlWebBackend>();
    backend->SetCaFile(certificates.caFile());
    WebRequest::SetBackend(backend);
    Engine::WebRequestPump::Install();

    std::vector<std::string> log;
    auto request = WebRequest::Post(server.Url("/echo"), "{\"ping\":1}", "Content-Type", "application/json");
    Engine::Coroutine routine = Engine::StartRoutine(AwaitReply(request, &log));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int frames = 0;
    while (!routine.IsDone() && std::chrono::steady_clock::now() < deadline) {
        World::Step(kFrame);
        ++frames;
        // A step does not wait for real time to pass, so the pause gives the server and network
        // time to answer before the next poll.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(routine.IsDone());
    EXPECT_GT(frames, 1) << "the request should take more than the frame it was sent in";
    EXPECT_EQ(log.back(), "reply {\"ping\":1}");

    // Takes the pump and backend away while the local server is still alive, since locals are
    // destroyed only after this.
    Engine::WebRequestPump::Uninstall();
    WebRequest::SetBackend(nullptr);
    World::Reset();
}

}  // namespace
