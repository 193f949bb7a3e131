#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace PawmarkServer {

// Server time is whole UTC seconds since 1970; on the wire it is "yyyy-MM-dd HH:mm:ss".
std::string FormatDateText(int64_t unixSeconds);
// The seconds of a date text in the wire form; nothing for any other text.
std::optional<int64_t> ParseDateText(std::string_view text);
// The current server time.
int64_t NowSeconds();

}  // namespace PawmarkServer
