/*
 * Derives one status number from a finished request. GetResponseCode first sorts out replies
 * without headers or without the status header, then hands the header text to ParseResponseCode,
 * which splits it and converts the second piece. NetworkManager uses the result to choose between
 * handlers and time-out functions.
 */
#include "game/network/NetworkParser.h"

#include <charconv>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/net/WebRequest.h"
#include "game/common/NetworkResultCode.h"

namespace Pawmark::Network {

namespace {
constexpr std::string_view kStatusHeader = "STATUS";

// Keeps empty pieces, so two blanks in a row put an empty piece between them. The views point into
// line, which must outlive them.
std::vector<std::string_view> SplitAtBlanks(std::string_view line) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        const size_t blank = line.find(' ', start);
        if (blank == std::string_view::npos) {
            pieces.push_back(line.substr(start));
            return pieces;
        }
        pieces.push_back(line.substr(start, blank - start));
        start = blank + 1;
    }
}

bool ParseDecimalInt32(std::string_view text, int32_t& value) {
    if (text.empty()) return false;
    // std::from_chars accepts a minus sign but no plus sign, so a leading plus is removed first.
    if (text.front() == '+') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    auto [last, error] = std::from_chars(text.data(), end, value);
    // Requiring the whole text to be consumed refuses "200x", and a number beyond 32 bits fails
    // through the error code.
    return error == std::errc() && last == end;
}
}  // namespace

int32_t NetworkParser::GetResponseCode(const Engine::WebRequest& request) {
    // A request that got no reply at all has neither a status line nor headers: it is answered like a
    // reply without "STATUS", so that the player sees the time-out message.
    const bool replyArrived = request.responseCode() != 0 || !request.statusLine().empty();
    if (replyArrived && request.responseHeaders().empty()) {
        Engine::Debug::LogError("no response headers.");
        return 0;
    }
    const std::optional<std::string> status = request.GetResponseHeader(kStatusHeader);
    if (!status) {
        Engine::Debug::Log("response headers has no STATUS.");
        return static_cast<int32_t>(Common::NetworkResultCode::TIME_OUT);
    }
    return ParseResponseCode(*status);
}

int32_t NetworkParser::ParseResponseCode(std::string_view statusLine) {
    const std::vector<std::string_view> pieces = SplitAtBlanks(statusLine);
    // "HTTP/1.1 404 Not Found" gives four pieces and 404, while "HTTP/1.1 200" gives only two and
    // therefore 0.
    if (pieces.size() >= 3) {
        int32_t code = 0;
        if (ParseDecimalInt32(pieces[1], code)) return code;
        Engine::Debug::LogError("invalid response status: " + std::string(pieces[1]));
        return 0;
    }
    Engine::Debug::LogError("invalid response status: " + std::string(statusLine));
    return 0;
}

}  // namespace Pawmark::Network
