#pragma once

#include <cstdint>
#include <memory>

namespace Engine {

// The device wall clock: local time without zone, in 100 ns ticks since 0001-01-01 00:00:00 (the
// tick scale of Pawmark::Helper::DateTime). Tests replace it with a TestClock.
class Clock {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    // Ticks from 0001-01-01 to 1970-01-01.
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    virtual ~Clock() = default;
    virtual int64_t NowTicks() const = 0;

    // The clock every reader uses; the system clock unless replaced.
    static const Clock& Current();
    // Replaces the current clock; a null pointer restores the system clock.
    static void SetCurrent(std::shared_ptr<Clock> clock);
};

// Local wall time of this machine.
class SystemClock final : public Clock {
public:
    int64_t NowTicks() const override;
};

// A clock that only moves when told to.
class TestClock final : public Clock {
public:
    explicit TestClock(int64_t ticks = Clock::kUnixEpochTicks) : _ticks(ticks) {}
    int64_t NowTicks() const override { return _ticks; }
    void SetTicks(int64_t ticks) { _ticks = ticks; }
    void AdvanceSeconds(double seconds) { _ticks += static_cast<int64_t>(seconds * kTicksPerSecond); }

private:
    int64_t _ticks;
};

}  // namespace Engine
