#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Debug.h"

namespace PawmarkTest {

// Collects every debug log line while it lives, and keeps standard error quiet.
class LogCapture {
public:
    LogCapture() {
        Engine::Debug::SetQuiet(true);
        _previous = Engine::Debug::SetSink([this](bool, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() {
        Engine::Debug::SetSink(_previous);
        Engine::Debug::SetQuiet(false);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;

private:
    Engine::Debug::Sink _previous;
};

}  // namespace PawmarkTest
