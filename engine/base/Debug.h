#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The engine's log: normal and error lines to standard error and, once a file is set, to a log file.
// Tests install a sink to read what was logged. Never pass secrets (private keys) to it.
class Debug {
public:
    using Sink = std::function<void(bool isError, std::string_view line)>;

    static void Log(std::string_view line);
    static void LogError(std::string_view line);
    // Normal lines written together: one write per destination instead of one per line.
    static void LogLines(const std::vector<std::string>& lines);

    // Appends every line to this file from now on (empty path: no file).
    static void SetLogFile(const std::string& path);
    // Replaces the extra sink (empty: none). Returns the previous one.
    static Sink SetSink(Sink sink);
    // Mutes standard error (tests that expect many lines).
    static void SetQuiet(bool quiet);
};

}  // namespace Engine
