/*
 * Checks how a response code is read from a finished web request. The code comes from the STATUS
 * header, not from the status the transport saw: a readable line gives its number, an unreadable
 * line or a reply without headers gives 0, and a missing STATUS header or no reply gives -1. The
 * fixture redirects the debug output into two lists, so each test can also check whether a case
 * was logged as an error or as a plain line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/net/FakeWebBackend.h"
#include "engine/net/WebRequest.h"
#include "game/network/NetworkParser.h"

namespace Pawmark::Network {
namespace {

class NetworkParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetSink returns the sink it replaces. The new one refers to this fixture, so TearDown
        // must put the old one back before the fixture is destroyed.
        _previous = Engine::Debug::SetSink(
            [this](bool isError, std::string_view line) { (isError ? _errors : _logs).emplace_back(line); });
    }
    void TearDown() override { Engine::Debug::SetSink(_previous); }

    // Finishes a request by hand with the given reply, so no backend or frame is needed to read
    // its code.
    static int32_t CodeOf(Engine::WebRequest::Reply reply) {
        Engine::WebRequest request("https://game.test/heart_beat", "{}", "Content-Type", "application/json");
        request.Finish(std::move(reply));
        return NetworkParser::GetResponseCode(request);
    }

    std::vector<std::string> _logs;
    std::vector<std::string> _errors;
    Engine::Debug::Sink _previous;
};

TEST_F(NetworkParserTest, StatusLinesGiveTheirSecondWordOrZero) {
    struct Case {
        std::string line;
        int32_t code;
        std::string logged;  // the error line, empty when none is expected
    };
    // The line is split at single blanks and needs at least three pieces. Two blanks in a row make
    // the second piece empty, so the 200 after them is not found. 2147483648 is one more than a
    // 32-bit signed integer holds, so it is refused and not wrapped.
    const std::vector<Case> cases = {
        {"HTTP/1.1 200 OK", 200, ""},
        {"HTTP/1.1 404 Not Found", 404, ""},
        {"HTTP/2 503 Service Unavailable", 503, ""},
        {"HTTP/1.1 200 ", 200, ""},  // three pieces, the last one empty
        {"HTTP/1.1 abc OK", 0, "invalid response status: abc"},
        {"HTTP/1.1  200 OK", 0, "invalid response status: "},  // the empty piece between two blanks
        {"HTTP/1.1 2147483648 Big", 0, "invalid response status: 2147483648"},
        {"HTTP/1.1 20x0 Odd", 0, "invalid response status: 20x0"},
        {"HTTP/1.1 200", 0, "invalid response status: HTTP/1.1 200"},  // fewer than three pieces
        {"OK", 0, "invalid response status: OK"},
        {"", 0, "invalid response status: "},
    };
    for (const Case& c : cases) {
        // The list is shared by all cases, so it is emptied for each one to count just its own
        // error.
        _errors.clear();
        EXPECT_EQ(NetworkParser::ParseResponseCode(c.line), c.code) << "'" << c.line << "'";
        if (c.logged.empty()) {
            EXPECT_TRUE(_errors.empty()) << "'" << c.line << "'";
        } else {
            // Stops the test when no line was logged, since the next check reads the first
            // element.
            ASSERT_EQ(_errors.size(), 1u) << "'" << c.line << "'";
            EXPECT_EQ(_errors[0], c.logged);
        }
    }
}

TEST_F(NetworkParserTest, ResponseCodeComesFromTheStatusHeaderNotFromTheTransport) {
    // The header decides even when the transport saw another status.
    EXPECT_EQ(CodeOf(Engine::FakeWebBackend::HttpReply(200, "{}", {{"STATUS", "HTTP/1.1 401 Unauthorized"}})),
              401);
    // Header names are compared without regard to case, as HTTP wants.
    EXPECT_EQ(CodeOf(Engine::FakeWebBackend::HttpReply(200, "{}", {{"status", "HTTP/1.1 200 OK"}})), 200);
    EXPECT_TRUE(_errors.empty());
}

TEST_F(NetworkParserTest, MissingStatusHeaderIsATimeOut) {
    EXPECT_EQ(CodeOf(Engine::FakeWebBackend::HttpReply(200, "{}", {{"Content-Type", "application/json"}})),
              -1);
    // A missing STATUS header is a plain log line and not an error, unlike a header that cannot be
    // read.
    EXPECT_EQ(_logs, std::vector<std::string>{"response headers has no STATUS."});
    EXPECT_TRUE(_errors.empty());
}

TEST_F(NetworkParserTest, RequestWithoutAnyReplyIsATimeOut) {
    // With no reply there is no STATUS header to find either, so this takes the same path: code -1
    // and the same line.
    EXPECT_EQ(CodeOf(Engine::WebRequest::Reply::TransportError("Couldn't connect to server")), -1);
    EXPECT_EQ(_logs, std::vector<std::string>{"response headers has no STATUS."});
}

TEST_F(NetworkParserTest, ReplyWithoutHeadersGivesZeroAndAnErrorLine) {
    // No headers at all gives 0, while headers that lack STATUS give -1, so callers can tell this
    // case from a time-out.
    EXPECT_EQ(CodeOf(Engine::FakeWebBackend::HttpReply(200, "{}")), 0);
    EXPECT_EQ(_errors, std::vector<std::string>{"no response headers."});
}

TEST_F(NetworkParserTest, UnreadableStatusHeaderGivesZero) {
    // One word makes fewer than three pieces, so the whole line is reported and not just its
    // second piece.
    EXPECT_EQ(CodeOf(Engine::FakeWebBackend::HttpReply(200, "{}", {{"STATUS", "garbage"}})), 0);
    EXPECT_EQ(_errors, std::vector<std::string>{"invalid response status: garbage"});
}

}  // namespace
}  // namespace Pawmark::Network
