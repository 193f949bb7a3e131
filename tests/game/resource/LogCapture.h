/*
 * Diverts the shared debug log into a vector for the life of one object, so that tests can compare
 * whole lines or search for parts of them. Construction installs a sink and destruction puts the
 * previous one back, so nested captures have to end in reverse order, as local variables do.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Debug.h"

namespace Pawmark::Testing {

// Collects the log lines written while it lives, and keeps them off standard error.
class LogCapture {
public:
    LogCapture() {
        _previous =
            Engine::Debug::SetSink([this](bool, std::string_view line) { _lines.emplace_back(line); });
        Engine::Debug::SetQuiet(true);
    }
    ~LogCapture() {
        Engine::Debug::SetSink(_previous);
        Engine::Debug::SetQuiet(false);
    }
    // The installed sink holds this object's address, so the object must stay where it was built.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return _lines; }
    bool Contains(std::string_view line) const {
        for (const std::string& l : _lines) {
            if (l == line) return true;
        }
        return false;
    }
    bool ContainsPart(std::string_view part) const {
        for (const std::string& l : _lines) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }
    size_t CountPart(std::string_view part) const {
        size_t count = 0;
        for (const std::string& l : _lines) {
            if (l.find(part) != std::string::npos) ++count;
        }
        return count;
    }
    void Clear() { _lines.clear(); }

private:
    Engine::Debug::Sink _previous;
    std::vector<std::string> _lines;
};

}  // namespace Pawmark::Testing
