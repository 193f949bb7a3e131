#pragma once

#include <cstdint>
#include <string>

namespace PawmarkServer {

// Server time is whole UTC seconds since 1970; on the wire it is "yyyy-MM-dd HH:mm:ss".
std::string FormatDateText(int64_t unixSeconds);
// The current server time.
int64_t NowSeconds();

}  // namespace PawmarkServer
