#pragma once

#include <string>
#include <vector>

#include "engine/core/Platform.h"

namespace Engine {

// Remembers what was asked: the URLs opened, the clipboard text and whether text input is on. Used headless
// and in tests.
class NullPlatform : public Platform {
public:
    bool OpenURL(const std::string& url) override {
        _openedUrls.push_back(url);
        return true;
    }
    void SetClipboard(const std::string& text) override { _clipboard = text; }
    std::string GetClipboard() override { return _clipboard; }
    void SetTextInputActive(bool active) override { _textInputActive = active; }

    bool textInputActive() const { return _textInputActive; }

    const std::vector<std::string>& openedUrls() const { return _openedUrls; }

private:
    std::vector<std::string> _openedUrls;
    std::string _clipboard;
    bool _textInputActive = false;
};

}  // namespace Engine
