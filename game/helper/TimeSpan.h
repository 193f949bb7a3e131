/*
 * Holds a signed duration as one 64-bit tick count, from which every other unit is computed on
 * request. The Total functions give the whole span in one unit as a fraction, while the component
 * functions split it into days, hours, minutes and seconds. Arithmetic works on the raw ticks
 * without overflow checks.
 */
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>

namespace Pawmark::Helper {

// A signed duration in 100 ns ticks, the difference of two DateTime values.
class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : _ticks(ticks) {}

    // Whole seconds need no rounding; fractions keep their ticks (cut toward zero).
    static constexpr TimeSpan FromSeconds(double seconds) {
        // 1.5 seconds become 15,000,000 ticks. The product must fit int64_t, since converting a
        // larger double is undefined.
        return TimeSpan(static_cast<int64_t>(seconds * static_cast<double>(TicksPerSecond)));
    }
    template <std::integral T>
    static constexpr TimeSpan FromSeconds(T seconds) {
        // Integer arguments choose this overload, so the count never passes through a double and
        // stays exact. The product overflows beyond about 922 billion seconds.
        return TimeSpan(static_cast<int64_t>(seconds) * TicksPerSecond);
    }

    constexpr int64_t Ticks() const { return _ticks; }
    constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    constexpr double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    constexpr double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    constexpr double TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }

    // Components, each cut toward zero and carrying the sign of the span.
    constexpr int32_t Days() const { return static_cast<int32_t>(_ticks / TicksPerDay); }
    // The remainder keeps the sign of the ticks: a span of -90 minutes gives Hours() -1 and
    // Minutes() -30, whereas TotalHours() gives -1.5.
    constexpr int32_t Hours() const { return static_cast<int32_t>((_ticks / TicksPerHour) % 24); }
    constexpr int32_t Minutes() const { return static_cast<int32_t>((_ticks / TicksPerMinute) % 60); }
    constexpr int32_t Seconds() const { return static_cast<int32_t>((_ticks / TicksPerSecond) % 60); }

    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(_ticks + other._ticks); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(_ticks - other._ticks); }
    constexpr TimeSpan operator-() const { return TimeSpan(-_ticks); }
    // Compares the tick counts; the defaulted operator also supplies == and !=.
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    int64_t _ticks = 0;
};

}  // namespace Pawmark::Helper
