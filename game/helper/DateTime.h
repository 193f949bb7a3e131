#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/helper/TimeSpan.h"

namespace Pawmark::Helper {

// A wall-clock date and time without zone, in 100 ns ticks since 0001-01-01 00:00:00, the scale of the
// device clock (Engine::Clock). Values stay within MinValue() .. MaxValue(): arithmetic that would
// leave that range stops at its end.
class DateTime {
public:
    static constexpr int64_t TicksPerSecond = TimeSpan::TicksPerSecond;
    static constexpr int64_t TicksPerDay = TimeSpan::TicksPerDay;
    // 9999-12-31 23:59:59.9999999
    static constexpr int64_t MaxTicks = 3'652'059 * TicksPerDay - 1;

    // The zero date-time, 0001-01-01 00:00:00 (equal to MinValue()).
    constexpr DateTime() = default;
    // Ticks outside the valid range are brought to its nearest end.
    constexpr explicit DateTime(int64_t ticks) : _ticks(Clamp(ticks)) {}

    // The date and time from calendar parts; nothing when a part is out of range (month 13, 30 February ...).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0);

    // The device's current local time (Engine::Clock::Current()).
    static DateTime Now();
    static constexpr DateTime MinValue() { return DateTime(0); }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }

    constexpr int64_t Ticks() const { return _ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((_ticks / TimeSpan::TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((_ticks / TimeSpan::TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((_ticks / TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((_ticks / TimeSpan::TicksPerMillisecond) % 1000); }
    // The date at midnight.
    DateTime Date() const { return DateTime(_ticks - _ticks % TicksPerDay); }

    DateTime AddTicks(int64_t ticks) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const { return AddSeconds(minutes * 60.0); }
    DateTime AddHours(double hours) const { return AddSeconds(hours * 3600.0); }
    DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }

    DateTime operator+(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime operator-(TimeSpan span) const { return AddTicks(-span.Ticks()); }
    TimeSpan operator-(DateTime other) const { return TimeSpan(_ticks - other._ticks); }
    constexpr auto operator<=>(const DateTime&) const = default;

    // "yyyy-MM-dd HH:mm:ss", the form the client writes and the server sends.
    std::string ToString() const;
    // A custom form: "yyyy", "MM", "dd", "HH", "mm", "ss" and "fff" are replaced by the zero-padded
    // year, month, day, hour, minute, second and millisecond; every other character is copied.
    std::string ToString(std::string_view format) const;

    // Reads "yyyy-MM-dd HH:mm:ss" and ISO 8601 ("yyyy-MM-ddTHH:mm:ss" with optional fractional seconds
    // and an optional "Z", read as the same wall-clock time). "/" may separate the date parts, seconds
    // may be left out, a date alone means midnight, surrounding blanks are ignored. Nothing for any
    // other text, numeric zone offsets and impossible dates.
    static std::optional<DateTime> Parse(std::string_view text);
    static bool TryParse(std::string_view text, DateTime& result);

private:
    static constexpr int64_t Clamp(int64_t ticks) {
        return ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks);
    }
    void Civil(int& year, int& month, int& day) const;
    int64_t _ticks = 0;
};

}  // namespace Pawmark::Helper
