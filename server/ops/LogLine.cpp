/*
 * Builds one log line of space-separated key=value fields. The constructor puts the time, level
 * and event first, each Add appends a field and returns the same object for chaining, and nothing
 * is logged until Write hands over the whole text.
 */
#include "server/ops/LogLine.h"

#include <time.h>

#include <cstdio>

#include "engine/base/Debug.h"

namespace PawmarkServer {
namespace {

std::string Timestamp() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm utc{};
    ::gmtime_r(&now.tv_sec, &utc);
    char text[96];
    // The time is UTC, and the division cuts nanoseconds down to milliseconds: 45999999 gives
    // .045.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, now.tv_nsec / 1000000);
    return text;
}

const char* LevelName(LogLine::Level level) {
    switch (level) {
        case LogLine::Level::Warning:
            return "warning";
        case LogLine::Level::Error:
            return "error";
        default:
            return "info";
    }
}

bool IsPlain(char ch) {
    return ch > 0x20 && ch < 0x7f && ch != '"' && ch != '=' && ch != '\\';
}

}  // namespace

LogLine::LogLine(std::string_view event, Level level) {
    _text = "ts=" + Timestamp() + " level=" + LevelName(level);
    Add("event", event);
}

LogLine& LogLine::Add(std::string_view key, std::string_view value) {
    return AddRaw(key, Value(value));
}

LogLine& LogLine::AddRaw(std::string_view key, const std::string& value) {
    _text.append(" ").append(key).append("=").append(value);
    return *this;
}

void LogLine::Write() const {
    Engine::Debug::Log(_text);
}

// An empty value becomes "" so the field still shows one. Backslashes are escaped as well, so a
// newline, written \x0a, differs from those four characters typed literally, which come out as
// \\x0a.
std::string LogLine::Value(std::string_view value) {
    bool plain = !value.empty();
    for (const char ch : value) plain = plain && IsPlain(ch);
    if (plain) return std::string(value);
    std::string quoted = "\"";
    for (const char ch : value) {
        // Where char is signed, byte 0xc3 would reach %02x as a negative int and print as
        // ffffffc3.
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            quoted += '\\';
            quoted += ch;
        } else if (byte < 0x20 || byte >= 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            quoted += escape;
        } else {
            quoted += ch;
        }
    }
    return quoted + "\"";
}

}  // namespace PawmarkServer
