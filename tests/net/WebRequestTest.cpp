/*
 * Runs WebRequest against a fake backend that stands in for the network, so a test decides when an
 * answer comes and what it says. The usual path is Post, which hands the request to the backend,
 * then Respond, Answer or Fail to give it an outcome, then Poll to deliver that outcome and run
 * the callbacks; the result getters are read after that. The backend is a static setting of
 * WebRequest, shared by the whole process, so the fixture installs a new fake before each test and
 * clears it afterwards.
 */
#include "engine/net/FakeWebBackend.h"
#include "engine/net/WebRequest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::FakeWebBackend;
using Engine::WebRequest;

class WebRequestTest : public ::testing::Test {
protected:
    // Started() has to begin empty, since the first test expects exactly 1 request after one Post.
    // The shared pointer kept here lets a test steer the same object WebRequest posts to.
    void SetUp() override {
        _backend = std::make_shared<FakeWebBackend>();
        WebRequest::SetBackend(_backend);
    }
    void TearDown() override { WebRequest::SetBackend(nullptr); }

    std::shared_ptr<FakeWebBackend> _backend;
};

TEST_F(WebRequestTest, PostHandsTheRequestToTheBackendAndFinishesOnlyInPoll) {
    auto request =
        WebRequest::Post("https://game.test:443/cat_feed", "{\"a\":1}", "Content-Type", "application/json");
    ASSERT_EQ(_backend->Started().size(), 1u);
    EXPECT_EQ(_backend->Started()[0], request);
    EXPECT_EQ(request->url(), "https://game.test:443/cat_feed");
    EXPECT_EQ(request->body(), "{\"a\":1}");
    EXPECT_EQ(request->headerName(), "Content-Type");
    EXPECT_EQ(request->headerValue(), "application/json");
    EXPECT_FALSE(request->IsDone());

    int calls = 0;
    request->OnDone([&](WebRequest& done) {
        ++calls;
        EXPECT_EQ(&done, request.get());
    });
    ASSERT_TRUE(_backend->Respond(request, 200, "{\"ok\":true}",
                                  {{"STATUS", "HTTP/1.1 200 OK"}, {"Content-Type", "application/json"}}));
    EXPECT_FALSE(request->isDone()) << "an answer is delivered by the next poll, not at once";
    // Respond does not take the request out of flight; the Poll below does, and the count drops to
    // 0.
    EXPECT_EQ(_backend->InFlight(), 1u);

    WebRequest::Poll();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->statusLine(), "HTTP/1.1 200 OK");
    EXPECT_EQ(request->text(), "{\"ok\":true}");
    EXPECT_EQ(_backend->InFlight(), 0u);

    // A callback added after the end runs at once; a second answer is refused.
    request->OnDone([&](WebRequest&) { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(_backend->Respond(request, 500, ""));
}

TEST_F(WebRequestTest, HeadersKeepTheirSpellingAndAreFoundWithoutRegardToCase) {
    auto request = WebRequest::Post("https://h/x", "");
    _backend->Respond(request, 200, "",
                      {{"STATUS", "HTTP/1.1 200 OK"}, {"X-Cat-Name", "Nabi"}, {"x-cat-name", "Second"}});
    WebRequest::Poll();

    // The status line counts as an entry, and both spellings of the repeated name are kept rather
    // than merged: 1 + 2 = 3.
    ASSERT_EQ(request->responseHeaders().size(), 3u);
    EXPECT_EQ(request->responseHeaders()[1].first, "X-Cat-Name");
    EXPECT_EQ(request->GetResponseHeader("status"), "HTTP/1.1 200 OK");
    // Two entries match when case is ignored, and the first in reply order wins. The name must
    // match in full: one letter short finds nothing.
    EXPECT_EQ(request->GetResponseHeader("X-CAT-NAME"), "Nabi");
    EXPECT_EQ(request->GetResponseHeader("X-Cat-Nam"), std::nullopt);
    EXPECT_EQ(request->GetResponseHeader(""), std::nullopt);
}

TEST_F(WebRequestTest, ErrorStatusBecomesTheErrorTextAndKeepsTheBody) {
    struct Case {
        int32_t status;
        std::string expectedError;
    };
    // 399 and 400 pin the border: below it a reply has no error text, redirects included; from 400
    // up the status line becomes the error.
    const std::vector<Case> cases = {
        {200, ""},
        {302, ""},
        {399, ""},
        {400, "HTTP/1.1 400 Bad Request"},
        {404, "HTTP/1.1 404 Not Found"},
        {503, "HTTP/1.1 503 Service Unavailable"},
    };
    for (const Case& c : cases) {
        auto request = WebRequest::Post("https://h/x", "");
        // No headers are passed, yet a full status line is expected as the error, so the fake
        // supplies one from the number.
        _backend->Respond(request, c.status, "{\"error_code\":12}");
        WebRequest::Poll();
        EXPECT_EQ(request->error(), c.expectedError) << c.status;
        EXPECT_EQ(request->responseCode(), c.status);
        EXPECT_EQ(request->text(), "{\"error_code\":12}") << c.status;
    }

    // Without a status line the error still names the status.
    auto request = WebRequest::Post("https://h/x", "");
    WebRequest::Reply reply;
    reply.responseCode = 418;
    _backend->Answer(request, reply);
    WebRequest::Poll();
    EXPECT_EQ(request->error(), "HTTP 418");
}

TEST_F(WebRequestTest, TransportErrorHasNoReply) {
    auto request = WebRequest::Post("https://h/x", "");
    _backend->Fail(request, "Couldn't connect to server");
    WebRequest::Poll();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->error(), "Couldn't connect to server");
    // Code 0 tells a transport failure from an error status, which keeps its own code and body.
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_TRUE(request->responseHeaders().empty());
    EXPECT_EQ(request->text(), "");
}

TEST_F(WebRequestTest, RepliesArriveInTheOrderTheyAreGivenNotTheOrderOfRequests) {
    std::vector<std::shared_ptr<WebRequest>> requests;
    std::vector<int> finishedOrder;
    for (int i = 0; i < 4; ++i) {
        requests.push_back(WebRequest::Post("https://h/" + std::to_string(i), ""));
        // The index is copied because the callback runs in a later Poll, when the loop variable is
        // gone; the list is captured by reference and outlives the polls.
        requests.back()->OnDone([&finishedOrder, i](WebRequest&) { finishedOrder.push_back(i); });
    }
    _backend->Respond(requests[2], 200, "two");
    _backend->Fail(requests[0], "timed out");
    WebRequest::Poll();
    // Request 2 was answered before request 0 failed, so answers and failures share one order.
    // Requests 1 and 3 have no outcome yet, and Poll leaves them waiting.
    EXPECT_EQ(finishedOrder, (std::vector<int>{2, 0}));
    EXPECT_EQ(_backend->Waiting().size(), 2u);

    _backend->Respond(requests[3], 400, "three");
    _backend->Respond(requests[1], 200, "one");
    WebRequest::Poll();
    EXPECT_EQ(finishedOrder, (std::vector<int>{2, 0, 3, 1}));
    EXPECT_EQ(requests[1]->text(), "one");
}

TEST_F(WebRequestTest, ACallbackMayStartAnotherRequestWhichFinishesOnALaterPoll) {
    std::shared_ptr<WebRequest> second;
    auto first = WebRequest::Post("https://h/first", "");
    first->OnDone([&](WebRequest&) { second = WebRequest::Post("https://h/second", ""); });
    // Set after the first Post, so the first request gets its explicit answer below. The second is
    // posted from inside a running Poll and is answered through this responder, one poll later.
    _backend->SetResponder([](const WebRequest& request) -> std::optional<WebRequest::Reply> {
        return FakeWebBackend::HttpReply(200, "echo " + request.url());
    });
    _backend->Respond(first, 200, "");
    WebRequest::Poll();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->IsDone());
    WebRequest::Poll();
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(second->text(), "echo https://h/second");
}

TEST_F(WebRequestTest, WithoutABackendARequestFinishesAtOnceWithAnError) {
    WebRequest::SetBackend(nullptr);
    auto request = WebRequest::Post("https://h/x", "body");
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->error().empty());
    bool called = false;
    request->OnDone([&](WebRequest&) { called = true; });
    EXPECT_TRUE(called);
    WebRequest::Poll();  // nothing to poll: no crash
}

TEST_F(WebRequestTest, AbandonedRequestIsDoneWithoutCallbacks) {
    auto request = WebRequest::Post("https://h/x", "");
    bool called = false;
    request->OnDone([&](WebRequest&) { called = true; });
    // Abandon ends the request without a Poll and its text becomes the error. The callback added
    // before it is not run, unlike after an answer or a failure.
    request->Abandon("shut down");
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->error(), "shut down");
    EXPECT_FALSE(called);
}

}  // namespace
