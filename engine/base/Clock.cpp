#include "engine/base/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>

namespace Engine {

namespace {

std::mutex g_clockMutex;
std::shared_ptr<Clock> g_clock;

const Clock& SystemInstance() {
    static const SystemClock system;
    return system;
}

}  // namespace

const Clock& Clock::Current() {
    std::lock_guard lock(g_clockMutex);
    return g_clock ? *g_clock : SystemInstance();
}

void Clock::SetCurrent(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(g_clockMutex);
    g_clock = std::move(clock);
}

int64_t SystemClock::NowTicks() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const int64_t unixTicks = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    // Shift by this machine's offset from UTC at that moment, so the value reads as local wall time.
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    return kUnixEpochTicks + unixTicks + static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

}  // namespace Engine
