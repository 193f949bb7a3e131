#include "server/common/DateText.h"

#include <algorithm>
#include <chrono>

#include "engine/base/Clock.h"
#include "game/helper/DateTime.h"

namespace PawmarkServer {

std::string FormatDateText(int64_t unixSeconds) {
    using Pawmark::Helper::DateTime;
    // The client's own date-time writes the text; seconds outside its years 1 to 9999 stop at their
    // end, which also keeps the tick count from overflowing.
    constexpr int64_t kEpochSeconds = Engine::Clock::kUnixEpochTicks / DateTime::TicksPerSecond;
    constexpr int64_t kLastSeconds = DateTime::MaxTicks / DateTime::TicksPerSecond - kEpochSeconds;
    const int64_t seconds = std::clamp<int64_t>(unixSeconds, -kEpochSeconds, kLastSeconds);
    return DateTime(Engine::Clock::kUnixEpochTicks + seconds * DateTime::TicksPerSecond).ToString();
}

std::optional<int64_t> ParseDateText(std::string_view text) {
    using Pawmark::Helper::DateTime;
    // Only the exact wire form: the date reader also takes looser forms that no client writes.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    const auto parsed = DateTime::Parse(text);
    if (!parsed) return std::nullopt;
    return (parsed->Ticks() - Engine::Clock::kUnixEpochTicks) / DateTime::TicksPerSecond;
}

int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace PawmarkServer
