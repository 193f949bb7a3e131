/*
 * Sends each line to up to three places: standard error unless quiet, the log file if one is open,
 * and the sink if one is set. One mutex guards all of that state and is held while writing, so
 * lines from different threads do not mix. The sink runs under this mutex too, so it must not call
 * back into Debug.
 */
#include "engine/base/Debug.h"

#include <cstdio>
#include <mutex>

namespace Engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    Debug::Sink sink;
    bool quiet = false;
};

// Built on first use, so logging already works during static initialization.
LogState& State() {
    static LogState state;
    return state;
}

void Write(bool isError, std::string_view line) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.quiet) {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "%s%.*s\n", isError ? "ERROR: " : "", static_cast<int>(line.size()),
                     line.data());
    }
    if (state.file != nullptr) {
        std::fprintf(state.file, "%s%.*s\n", isError ? "ERROR: " : "", static_cast<int>(line.size()),
                     line.data());
        std::fflush(state.file);
    }
    if (state.sink) state.sink(isError, line);
}

}  // namespace

void Debug::LogLines(const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    size_t size = 0;
    // The extra 1 is the newline: "ab" and "c" reserve 3 + 2 = 5 bytes.
    for (const auto& line : lines) size += line.size() + 1;
    std::string text;
    text.reserve(size);
    for (const auto& line : lines) {
        text += line;
        text += '\n';
    }
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.quiet) std::fwrite(text.data(), 1, text.size(), stderr);
    if (state.file != nullptr) {
        std::fwrite(text.data(), 1, text.size(), state.file);
        std::fflush(state.file);
    }
    if (state.sink) {
        for (const auto& line : lines) state.sink(false, line);
    }
}

void Debug::Log(std::string_view line) {
    Write(false, line);
}
void Debug::LogError(std::string_view line) {
    Write(true, line);
}

void Debug::SetLogFile(const std::string& path) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file != nullptr) std::fclose(state.file);
    // If the file cannot be opened the pointer is null and writers skip it.
    state.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

Debug::Sink Debug::SetSink(Sink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    Sink previous = std::move(state.sink);
    state.sink = std::move(sink);
    return previous;
}

void Debug::SetQuiet(bool quiet) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.quiet = quiet;
}

}  // namespace Engine
