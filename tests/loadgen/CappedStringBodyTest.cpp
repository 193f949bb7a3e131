// The reply body of the load generator keeps the front of a reply and drops the rest, whatever the
// framing, and the parser still reads the whole reply so the next one on the connection starts right.
#include "tools/loadgen/CappedStringBody.h"

#include <gtest/gtest.h>

#include <boost/beast/http/parser.hpp>
#include <limits>
#include <string>
#include <vector>

namespace PawmarkLoad {
namespace {

namespace http = boost::beast::http;

constexpr size_t kAll = std::numeric_limits<size_t>::max();

TEST(CappedStringBodyTest, KeepsTheFrontAndReadsTheWholeReply) {
    const std::string lengthReply = "HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\nhello world";
    const std::string chunkedReply =
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n";
    struct Case {
        const char* what;
        std::string reply;
        size_t keep;
        std::string kept;
    };
    const std::vector<Case> cases = {
        {"all of a sized reply", lengthReply, kAll, "hello world"},
        {"the front of a sized reply", lengthReply, 5, "hello"},
        {"nothing of a sized reply", lengthReply, 0, ""},
        {"exactly the sized reply", lengthReply, 11, "hello world"},
        {"all of a chunked reply", chunkedReply, kAll, "hello world"},
        {"the front across chunks", chunkedReply, 7, "hello w"},
        {"nothing of a chunked reply", chunkedReply, 0, ""},
    };
    for (const Case& c : cases) {
        // Fed in pieces of three bytes, as a slow connection would deliver it.
        http::response_parser<CappedStringBody> parser;
        parser.get().body().keep = c.keep;
        std::string pending;
        boost::beast::error_code error;
        for (size_t at = 0; at < c.reply.size() && !error; at += 3) {
            pending += c.reply.substr(at, 3);
            const size_t used = parser.put(boost::asio::buffer(pending), error);
            if (error == http::error::need_more) error = {};
            pending.erase(0, used);
        }
        EXPECT_FALSE(error) << c.what << ": " << error.message();
        EXPECT_TRUE(parser.is_done()) << c.what;
        EXPECT_EQ(parser.get().body().text, c.kept) << c.what;
    }
}

}  // namespace
}  // namespace PawmarkLoad
