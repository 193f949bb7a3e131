#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {
class WebRequest;
}

namespace Pawmark::Network {

// Reads the HTTP status of a finished request from its "STATUS" reply header, which holds the whole
// status line ("HTTP/1.1 200 OK").
class NetworkParser {
public:
    // The status code: 0 (and an error line) when a reply arrived without any headers or with a
    // status line that cannot be read; TIME_OUT (-1) when there is no "STATUS" header, which is also
    // the case of a request that got no reply at all (no connection, given up).
    static int32_t GetResponseCode(const Engine::WebRequest& request);
    // The second blank-separated word of a status line of at least three words, when it is a decimal
    // 32-bit integer; otherwise 0 and an error line.
    static int32_t ParseResponseCode(std::string_view statusLine);
};

}  // namespace Pawmark::Network
