#pragma once

#include <string>
#include <vector>

#include "engine/core/Platform.h"

namespace Engine {

// Remembers what was asked: the URLs opened and the clipboard text. Used headless and in tests.
class NullPlatform : public Platform {
public:
    bool OpenURL(const std::string& url) override {
        _openedUrls.push_back(url);
        return true;
    }
    void SetClipboard(const std::string& text) override { _clipboard = text; }
    std::string GetClipboard() override { return _clipboard; }

    const std::vector<std::string>& openedUrls() const { return _openedUrls; }

private:
    std::vector<std::string> _openedUrls;
    std::string _clipboard;
};

}  // namespace Engine
