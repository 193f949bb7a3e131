#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace PawmarkServer {

// One log line in the server's stable key=value form:
//     ts=2026-12-25T06:50:01.123Z level=info event=request method=POST path=/login status=200
// Keys come from the code; every value is written so that it stays one token on one line (quoted with
// backslash escapes when it holds a space, a quote, an '=', a control or a non-ASCII byte), so outside
// text can neither split a line nor forge a key.
class LogLine {
public:
    enum class Level { Info, Warning, Error };

    // Starts the line with its time, level and event name.
    explicit LogLine(std::string_view event, Level level = Level::Info);

    LogLine& Add(std::string_view key, std::string_view value);
    LogLine& Add(std::string_view key, const std::string& value) { return Add(key, std::string_view(value)); }
    LogLine& Add(std::string_view key, const char* value) { return Add(key, std::string_view(value)); }
    template <class Number, class = std::enable_if_t<std::is_arithmetic_v<Number>>>
    LogLine& Add(std::string_view key, Number value) {
        if constexpr (std::is_same_v<Number, bool>)
            return Add(key, std::string_view(value ? "true" : "false"));
        else
            return AddRaw(key, std::to_string(value));
    }

    const std::string& Text() const { return _text; }
    // Hands the line to the server's log (standard error and the log file).
    void Write() const;

    // A value as it appears after "key=".
    static std::string Value(std::string_view value);

private:
    LogLine& AddRaw(std::string_view key, const std::string& value);
    std::string _text;
};

}  // namespace PawmarkServer
