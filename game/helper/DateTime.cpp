/*
 * Converts between calendar dates and a count of 100 ns ticks, and shifts, formats and reads such
 * counts. Dates pass through days since 1970 on the way in and out, with kUnixEpochDays bridging
 * to the ticks' own start in year 1. Parsing only scans digits and separators and leaves the range
 * checks to FromParts. Results are built through the tick constructor, which keeps them in range.
 */
#include "game/helper/DateTime.h"

#include <cmath>
#include <limits>

#include "engine/base/Clock.h"

namespace Pawmark::Helper {

namespace {

// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochDays = 719'162;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil-days algorithm).
int64_t DaysFromCivil(int64_t year, int month, int day) {
    // Counting January and February as the end of the previous year puts the leap day last, so the
    // month formula needs no leap-year case. For 2024-02-29 the year becomes 2023, era 5, year of
    // era 23, day of year 365 and day of era 8765, which gives day 19782.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Inverse of DaysFromCivil: day 19782 gives era 5, day of era 8765, year of era 23, day of year
// 365, month index 11 and so 2024-02-29.
void CivilFromDays(int64_t days, int& year, int& month, int& day) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    // The corrections remove the leap days passed so far, leaving 365 days per year; the last one
    // keeps day 146096, the leap day that closes an era, in year 399 instead of 400.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    // Month index 0 is March, so 10 and 11 are January and February, which belong to the next
    // calendar year.
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month must be 1 to 12, as it indexes the table unchecked; FromParts tests it first.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

void AppendPadded(std::string& out, int value, size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) out.append(width - digits.size(), '0');
    out += digits;
}

// A small cursor over the text being parsed.
class Scanner {
public:
    explicit Scanner(std::string_view text) : _text(text) {}

    bool AtEnd() const { return _pos >= _text.size(); }
    char Peek() const { return AtEnd() ? '\0' : _text[_pos]; }
    bool Accept(char c) {
        if (Peek() != c) return false;
        ++_pos;
        return true;
    }
    // Reads between minDigits and maxDigits decimal digits.
    bool Number(size_t minDigits, size_t maxDigits, int& value) {
        size_t count = 0;
        value = 0;
        // Stopping at maxDigits leaves extra digits for the next check to reject and keeps value
        // from overflowing at the widths Parse uses. Digits read stay consumed even on failure.
        while (!AtEnd() && count < maxDigits && Peek() >= '0' && Peek() <= '9') {
            value = value * 10 + (Peek() - '0');
            ++_pos;
            ++count;
        }
        return count >= minDigits;
    }
    // Reads a fraction's digits as ticks (7 digits; further digits are dropped).
    bool Fraction(int64_t& ticks) {
        ticks = 0;
        size_t count = 0;
        while (!AtEnd() && Peek() >= '0' && Peek() <= '9') {
            if (count < 7) ticks = ticks * 10 + (Peek() - '0');
            ++_pos;
            ++count;
        }
        // Pads to seven places, so ".5" becomes 5,000,000 ticks, half a second.
        for (size_t i = count; i < 7; ++i) ticks *= 10;
        return count > 0;
    }
    void SkipBlanks() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t')) ++_pos;
    }

private:
    std::string_view _text;
    size_t _pos = 0;
};

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        return std::nullopt;
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999) {
        return std::nullopt;
    }
    const int64_t days = DaysFromCivil(year, month, day) + kUnixEpochDays;
    const int64_t seconds = ((days * 24 + hour) * 60 + minute) * 60 + second;
    return DateTime(seconds * TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::Now() {
    return DateTime(Engine::Clock::Current().NowTicks());
}

void DateTime::Civil(int& year, int& month, int& day) const {
    CivilFromDays(_ticks / TicksPerDay - kUnixEpochDays, year, month, day);
}

int DateTime::Year() const {
    int year = 0, month = 0, day = 0;
    Civil(year, month, day);
    return year;
}

int DateTime::Month() const {
    int year = 0, month = 0, day = 0;
    Civil(year, month, day);
    return month;
}

int DateTime::Day() const {
    int year = 0, month = 0, day = 0;
    Civil(year, month, day);
    return day;
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    // Saturate instead of overflowing; the constructor then brings the sum into range.
    if (ticks > 0 && _ticks > std::numeric_limits<int64_t>::max() - ticks) return MaxValue();
    if (ticks < 0 && _ticks < std::numeric_limits<int64_t>::min() - ticks) return MinValue();
    return DateTime(_ticks + ticks);
}

DateTime DateTime::AddSeconds(double seconds) const {
    // A double holds whole numbers exactly only up to 2^53, so shifts beyond about 28 years may be
    // rounded by some ticks, while AddTicks is exact.
    const double ticks = seconds * static_cast<double>(TicksPerSecond);
    // Casting NaN to an integer is undefined, so the time is returned unchanged; infinities are
    // caught by the range tests below.
    if (std::isnan(ticks)) return *this;
    // Any shift beyond the whole range lands on its end; smaller ones fit an int64_t safely.
    const double span = static_cast<double>(MaxTicks);
    if (ticks > span) return MaxValue();
    if (ticks < -span) return MinValue();
    return AddTicks(static_cast<int64_t>(ticks));
}

std::string DateTime::ToString() const {
    return ToString("yyyy-MM-dd HH:mm:ss");
}

std::string DateTime::ToString(std::string_view format) const {
    int year = 0, month = 0, day = 0;
    Civil(year, month, day);
    std::string out;
    out.reserve(format.size() + 4);
    // Tokens are matched from the left and by case, so "MM" is the month and "mm" the minute,
    // while a shorter run such as "yy" is copied as it stands.
    for (size_t i = 0; i < format.size();) {
        const std::string_view rest = format.substr(i);
        if (rest.starts_with("yyyy")) {
            AppendPadded(out, year, 4);
            i += 4;
        } else if (rest.starts_with("fff")) {
            AppendPadded(out, Millisecond(), 3);
            i += 3;
        } else if (rest.starts_with("MM")) {
            AppendPadded(out, month, 2);
            i += 2;
        } else if (rest.starts_with("dd")) {
            AppendPadded(out, day, 2);
            i += 2;
        } else if (rest.starts_with("HH")) {
            AppendPadded(out, Hour(), 2);
            i += 2;
        } else if (rest.starts_with("mm")) {
            AppendPadded(out, Minute(), 2);
            i += 2;
        } else if (rest.starts_with("ss")) {
            AppendPadded(out, Second(), 2);
            i += 2;
        } else {
            out.push_back(format[i]);
            ++i;
        }
    }
    return out;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    Scanner scan(text);
    scan.SkipBlanks();
    int year = 0, month = 0, day = 0;
    if (!scan.Number(4, 4, year)) return std::nullopt;
    // The first separator found must also be the second, so "2024-01/05" is refused.
    const char separator = scan.Peek();
    if (separator != '-' && separator != '/') return std::nullopt;
    scan.Accept(separator);
    if (!scan.Number(1, 2, month) || !scan.Accept(separator) || !scan.Number(1, 2, day)) return std::nullopt;

    int hour = 0, minute = 0, second = 0;
    int64_t fraction = 0;
    bool hasTime = false;
    if (scan.Accept('T')) {
        hasTime = true;
    } else if (scan.Peek() == ' ' || scan.Peek() == '\t') {
        scan.SkipBlanks();
        // Blanks alone after the date still mean midnight; anything further must be a time. After
        // 'T' a time is required.
        hasTime = !scan.AtEnd();
    }
    if (hasTime) {
        if (!scan.Number(1, 2, hour) || !scan.Accept(':') || !scan.Number(2, 2, minute)) return std::nullopt;
        if (scan.Accept(':')) {
            if (!scan.Number(2, 2, second)) return std::nullopt;
            if ((scan.Accept('.') || scan.Accept(',')) && !scan.Fraction(fraction)) return std::nullopt;
        }
        scan.Accept('Z');
    }
    scan.SkipBlanks();
    if (!scan.AtEnd()) return std::nullopt;

    // Number only limits digit counts, so values such as month 13 or hour 25 are refused here.
    std::optional<DateTime> result = FromParts(year, month, day, hour, minute, second);
    if (!result) return std::nullopt;
    // The fraction is added as ticks because FromParts takes whole milliseconds and would lose the
    // last four of seven digits.
    return result->AddTicks(fraction);
}

// result keeps its old value when parsing fails.
bool DateTime::TryParse(std::string_view text, DateTime& result) {
    std::optional<DateTime> parsed = Parse(text);
    if (!parsed) return false;
    result = *parsed;
    return true;
}

}  // namespace Pawmark::Helper
