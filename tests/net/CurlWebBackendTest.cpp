/*
 * Drives the curl-based client against a real local HTTPS server and checks both ends: what the
 * server received and what the request object reports. A test posts through WebRequest and then
 * runs WebRequest::Poll() on its own thread until the request is done, while the handlers run on
 * the server's threads. The two sides share the recorded requests, guarded by _seenMutex, and the
 * gates, which hold an answer back until the test lets it go. The server must be up before the
 * backend is installed, and the gates must open before the server is stopped.
 */
#include "engine/net/WebRequest.h"
#include "engine/net/curl/CurlWebBackend.h"
#include "tests/net/TestTlsServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Engine::CurlWebBackend;
using Engine::WebRequest;
using NetTest::TestCertificates;
using NetTest::TestHttpsServer;

// What the server saw of the last request.
struct SeenRequest {
    std::string path;
    std::string body;
    // The comparator ignores case, so looking up "Content-Type" also finds "content-type". A
    // multimap keeps repeated headers, so count() shows when one was sent twice.
    std::multimap<std::string, std::string, httplib::detail::ci> headers;
};

// Lets handlers of "/gate/<n>" wait until the test opens gate n.
class Gates {
public:
    // Counts arrivals over all gates together, so a test can tell how many handlers have been
    // reached before it opens one.
    void Arrive() {
        std::lock_guard lock(_mutex);
        ++_arrived;
        _changed.notify_all();
    }
    int Arrived() {
        std::lock_guard lock(_mutex);
        return _arrived;
    }
    // A gate stays open once opened, so it does not matter whether the handler starts waiting
    // before or after this call.
    void Open(int gate) {
        std::lock_guard lock(_mutex);
        _open[gate] = true;
        _changed.notify_all();
    }
    void OpenAll() {
        std::lock_guard lock(_mutex);
        _allOpen = true;
        _changed.notify_all();
    }
    // Waits for the gate, at most a few seconds so a failing test cannot hang the server.
    void Wait(int gate) {
        std::unique_lock lock(_mutex);
        // The lock is released while waiting, so other handlers can still arrive. Looking up an
        // unknown gate inserts it as closed. After 15 s the handler answers as if the gate were
        // open; that is longer than the 10 s limit of RunFramesUntil, so the test gives up first.
        _changed.wait_for(lock, 15s, [&] { return _allOpen || _open[gate]; });
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    std::map<int, bool> _open;
    bool _allOpen = false;
    int _arrived = 0;
};

// _certificates is declared first and so destroyed last: its files outlive the server. _gates,
// _seenMutex and _seen are destroyed before _server would be, yet handlers use them, which is why
// TearDown stops the server explicitly.
class CurlWebBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        _server = std::make_unique<TestHttpsServer>(_certificates);
        auto& server = _server->server();
        server.Post("/echo", [this](const httplib::Request& request, httplib::Response& response) {
            Record(request);
            // An ordinary header named STATUS that repeats the status line, so tests can look it
            // up like any other header.
            response.set_header("STATUS", "HTTP/1.1 200 OK");
            response.set_header("X-Cat-Name", "Nabi");
            response.set_content("echo:" + request.body, "application/json");
        });
        server.Post("/fail", [this](const httplib::Request& request, httplib::Response& response) {
            Record(request);
            response.status = 400;
            response.set_header("STATUS", "HTTP/1.1 400 Bad Request");
            response.set_content(R"({"error_code":12})", "application/json");
        });
        // The captured digits choose the gate: "/gate/3" waits for gate 3 and answers "gate 3".
        // Arrive() comes before Wait(), so an arrival is counted while its answer is still held
        // back.
        server.Post(R"(/gate/(\d+))", [this](const httplib::Request& request, httplib::Response& response) {
            const int gate = std::stoi(request.matches[1]);
            _gates.Arrive();
            _gates.Wait(gate);
            response.set_content("gate " + std::to_string(gate), "text/plain");
        });
        server.Post("/big", [](const httplib::Request&, httplib::Response& response) {
            // 4096 bytes lies between the two reply limits used by the size test, 1024 and 8192.
            response.set_content(std::string(4096, 'x'), "text/plain");
        });
        // A failure here leaves SetUp early and skips the test body, but TearDown still runs, then
        // with a null _backend.
        ASSERT_TRUE(_server->Start());

        _backend = std::make_shared<CurlWebBackend>();
        _backend->SetCaFile(_certificates.caFile());
        WebRequest::SetBackend(_backend);
    }

    // The gates open first because stopping the server waits for its handlers, and one still held
    // at a gate would delay that by up to 15 s. The backend has two owners, WebRequest and the
    // fixture, and both let go before the server ends.
    void TearDown() override {
        _gates.OpenAll();
        WebRequest::SetBackend(nullptr);
        _backend.reset();
        _server.reset();
    }

    void Record(const httplib::Request& request) {
        std::lock_guard lock(_seenMutex);
        _seen.push_back({request.path, request.body, {request.headers.begin(), request.headers.end()}});
    }

    // Returns a copy made under the lock, so the test can inspect it while server threads go on
    // recording.
    std::vector<SeenRequest> Seen() {
        std::lock_guard lock(_seenMutex);
        return _seen;
    }

    // Runs frames (a poll and a short pause) until the condition holds; false after 10 s.
    template <class Condition>
    bool RunFramesUntil(Condition condition, int* frames = nullptr) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // The condition is tested before the first poll, so one that already holds returns true
        // without running a frame.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            WebRequest::Poll();
            if (frames != nullptr) {
                ++*frames;
            }
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    bool Finish(const std::shared_ptr<WebRequest>& request) {
        return RunFramesUntil([&] { return request->IsDone(); });
    }

    TestCertificates _certificates;
    std::unique_ptr<TestHttpsServer> _server;
    std::shared_ptr<CurlWebBackend> _backend;
    Gates _gates;
    std::mutex _seenMutex;
    std::vector<SeenRequest> _seen;
};

TEST_F(CurlWebBackendTest, BodyAndHeaderArriveAndTheReplyComesBack) {
    // The escaped non-ASCII bytes check that the body travels unchanged in both directions.
    const std::string body = "{\"user_id\":\"tabby01\",\"name\":\"\xEB\x82\x98\xEB\xB9\x84\"}";
    auto request = WebRequest::Post(_server->Url("/echo"), body, "Content-Type", "application/json");
    EXPECT_FALSE(request->IsDone());
    ASSERT_TRUE(Finish(request));

    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->statusLine(), "HTTP/1.1 200 OK");
    EXPECT_EQ(request->text(), "echo:" + body);
    // Lookup ignores case: the server sent "STATUS" and "X-Cat-Name". The loop below checks that
    // the stored names still keep the server's spelling.
    EXPECT_EQ(request->GetResponseHeader("status"), "HTTP/1.1 200 OK");
    EXPECT_EQ(request->GetResponseHeader("x-cat-name"), "Nabi");
    bool spelledAsSent = false;
    for (const auto& [name, value] : request->responseHeaders()) {
        spelledAsSent = spelledAsSent || name == "X-Cat-Name";
    }
    EXPECT_TRUE(spelledAsSent);

    const auto seen = Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].body, body);
    // Exactly one, so the caller's header must replace a default content type and not be sent
    // beside it.
    ASSERT_EQ(seen[0].headers.count("Content-Type"), 1u);
    EXPECT_EQ(seen[0].headers.find("Content-Type")->second, "application/json");
}

TEST_F(CurlWebBackendTest, OtherHeaderIsSentAndNoFormContentTypeIsAdded) {
    auto request = WebRequest::Post(_server->Url("/echo"), "raw bytes", "X-Token", "abc");
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request->error(), "");
    const auto seen = Seen();
    ASSERT_EQ(seen.size(), 1u);
    ASSERT_EQ(seen[0].headers.count("X-Token"), 1u);
    EXPECT_EQ(seen[0].headers.find("X-Token")->second, "abc");
    // libcurl adds a form content type to a POST unless told otherwise, so this holds only if the
    // backend suppresses that default.
    EXPECT_EQ(seen[0].headers.count("Content-Type"), 0u);
    EXPECT_EQ(seen[0].body, "raw bytes");
}

TEST_F(CurlWebBackendTest, ErrorStatusReportsTheStatusLineAndKeepsTheBody) {
    auto request = WebRequest::Post(_server->Url("/fail"), "{}", "Content-Type", "application/json");
    ASSERT_TRUE(Finish(request));
    // An error status fills error() with the status line, but code, body and headers stay
    // readable, so callers can still parse the error details.
    EXPECT_EQ(request->error(), "HTTP/1.1 400 Bad Request");
    EXPECT_EQ(request->responseCode(), 400);
    EXPECT_EQ(request->text(), R"({"error_code":12})");
    EXPECT_EQ(request->GetResponseHeader("STATUS"), "HTTP/1.1 400 Bad Request");
}

TEST_F(CurlWebBackendTest, ClosedPortReportsAnError) {
    const int port = NetTest::ClosedLoopbackPort();
    ASSERT_GT(port, 0);
    auto request = WebRequest::Post("https://127.0.0.1:" + std::to_string(port) + "/echo", "{}");
    ASSERT_TRUE(Finish(request));
    EXPECT_NE(request->error().find("connect"), std::string::npos) << request->error();
    // With no HTTP reply at all the code is 0 and there are no headers, which tells a transport
    // failure from an error status such as 400.
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_TRUE(request->responseHeaders().empty());
}

TEST_F(CurlWebBackendTest, UntrustedOrMismatchedCertificatesAreRefusedBeforeAnythingIsSent) {
    // A second, unrelated authority. It has to live through the loop because its CA file is
    // removed with it.
    TestCertificates strangers;
    struct Case {
        const char* label;
        std::string caFile;
        std::string host;
    };
    // The server and its certificate stay the same; only the client's CA file or the host in the
    // URL changes. The last case has the right authority but asks for "localhost", while the
    // certificate names only 127.0.0.1.
    const std::vector<Case> cases = {
        {"another authority", strangers.caFile(), "127.0.0.1"},
        {"system authorities only", "", "127.0.0.1"},
        {"name not in the certificate", _certificates.caFile(), "localhost"},
    };
    for (const Case& c : cases) {
        _backend->SetCaFile(c.caFile);
        auto request =
            WebRequest::Post(_server->Url("/echo", c.host), "secret", "Content-Type", "application/json");
        ASSERT_TRUE(Finish(request)) << c.label;
        EXPECT_NE(request->error().find("SSL"), std::string::npos) << c.label << ": " << request->error();
        EXPECT_EQ(request->responseCode(), 0) << c.label;
        EXPECT_EQ(request->text(), "") << c.label;
    }
    // Checked once after all cases: a handler that had run for one of them would have recorded its
    // request.
    EXPECT_TRUE(Seen().empty()) << "a request reached a server that could not be verified";
}

TEST_F(CurlWebBackendTest, MissingCaFileFailsInsteadOfTrustingAnything) {
    _backend->SetCaFile("/nonexistent/pawmark-ca.pem");
    auto request = WebRequest::Post(_server->Url("/echo"), "secret");
    ASSERT_TRUE(Finish(request));
    EXPECT_FALSE(request->error().empty());
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_TRUE(Seen().empty());
}

TEST_F(CurlWebBackendTest, PlainHttpAndInjectedHeaderLinesAreRefused) {
    std::string plainUrl = _server->Url("/echo");
    // Swaps the first five characters, "https", for "http"; host, port and path stay the same.
    plainUrl.replace(0, 5, "http");
    auto plain = WebRequest::Post(plainUrl, "{}");
    auto injected =
        WebRequest::Post(_server->Url("/echo"), "{}", "Content-Type", "application/json\r\nX-Admin: 1");
    auto badName = WebRequest::Post(_server->Url("/echo"), "{}", "Bad Name", "x");
    EXPECT_FALSE(injected->IsDone()) << "even a refused request is delivered from the poll";
    for (const auto& request : {plain, injected, badName}) {
        ASSERT_TRUE(Finish(request));
        EXPECT_FALSE(request->error().empty());
        EXPECT_EQ(request->responseCode(), 0);
    }
    EXPECT_TRUE(Seen().empty());
}

TEST_F(CurlWebBackendTest, TotalTimeoutEndsARequestTheServerNeverAnswers) {
    _backend->SetTimeout(300ms);
    // Nothing opens gate 1 before TearDown, so only the 300 ms limit can end this request within
    // the test.
    auto request = WebRequest::Post(_server->Url("/gate/1"), "{}");
    ASSERT_TRUE(Finish(request));
    EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
    EXPECT_EQ(request->responseCode(), 0);
    // Setting the total timeout must leave the separate connect timeout as it was.
    EXPECT_EQ(_backend->settings().connectTimeout, 10s);
}

TEST_F(CurlWebBackendTest, ReplyAboveTheLimitFailsTheRequest) {
    _backend->SetMaxReplyBytes(1024);
    auto request = WebRequest::Post(_server->Url("/big"), "{}");
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request->error(), "reply larger than 1024 bytes");

    // The same 4096-byte reply passes under the raised limit, which also shows that the setting
    // applies to requests posted after the change.
    _backend->SetMaxReplyBytes(8192);
    auto allowed = WebRequest::Post(_server->Url("/big"), "{}");
    ASSERT_TRUE(Finish(allowed));
    EXPECT_EQ(allowed->error(), "");
    EXPECT_EQ(allowed->text().size(), 4096u);
}

TEST_F(CurlWebBackendTest, ManyRequestsInFlightFinishInTheOrderTheServerAnswers) {
    // Must stay below the server's thread count, 16 by default, since every held request blocks
    // one handler thread.
    constexpr int kRequests = 6;
    std::vector<std::shared_ptr<WebRequest>> requests;
    std::vector<int> finishedOrder;
    for (int i = 0; i < kRequests; ++i) {
        requests.push_back(WebRequest::Post(_server->Url("/gate/" + std::to_string(i)), "{}"));
        requests.back()->OnDone([&finishedOrder, i](WebRequest&) { finishedOrder.push_back(i); });
    }
    EXPECT_EQ(_backend->InFlight(), static_cast<std::size_t>(kRequests));

    // Every request reaches the server while the frames go on and nothing has been answered.
    int frames = 0;
    // All six handlers are waiting at once with no answer given, so the requests must run side by
    // side; a client sending them one after another would stop at one arrival.
    ASSERT_TRUE(RunFramesUntil([&] { return _gates.Arrived() == kRequests; }, &frames));
    EXPECT_GT(frames, 0);
    for (const auto& request : requests) {
        EXPECT_FALSE(request->IsDone());
    }

    // Each gate opens only after the previous request has finished, so the completion order is
    // fixed: 3 first, then 0, and so on, regardless of posting order.
    const std::vector<int> answerOrder = {3, 0, 5, 1, 4, 2};
    for (const int gate : answerOrder) {
        _gates.Open(gate);
        ASSERT_TRUE(Finish(requests[gate])) << gate;
        EXPECT_EQ(requests[gate]->text(), "gate " + std::to_string(gate));
        EXPECT_EQ(requests[gate]->error(), "");
    }
    EXPECT_EQ(finishedOrder, answerOrder);
    EXPECT_EQ(_backend->InFlight(), 0u);
}

TEST_F(CurlWebBackendTest, ShuttingDownTheBackendEndsRequestsWithoutCallbacks) {
    auto request = WebRequest::Post(_server->Url("/gate/7"), "{}");
    bool called = false;
    request->OnDone([&](WebRequest&) { called = true; });
    // Waits until the handler holds the request, so the shutdown below hits one that is really
    // under way.
    ASSERT_TRUE(RunFramesUntil([&] { return _gates.Arrived() == 1; }));
    WebRequest::SetBackend(nullptr);
    // WebRequest has already let go of the backend, so this drops the fixture's share too. The
    // request must then be done with an error, without a further poll and without its callback
    // running.
    _backend.reset();
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->error().empty());
    EXPECT_FALSE(called);
}

}  // namespace
