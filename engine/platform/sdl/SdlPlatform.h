#pragma once

#include <string>

#include "engine/core/Platform.h"

namespace Engine {

// The desktop's device services through SDL2: the system clipboard, the browser or mail program for
// links (Application::OpenURL has already refused anything but http, https and mailto), text input
// while a field is selected, and keeping the screen awake while the game asks for it. Needs SDL's
// video subsystem, which SdlWindow starts.
class SdlPlatform : public Platform {
public:
    bool OpenURL(const std::string& url) override;
    void SetClipboard(const std::string& text) override;
    std::string GetClipboard() override;
    void SetTextInputActive(bool active) override;

    // Follows Screen::neverSleep(): the screen saver is held off while it is set. Called once per frame.
    void ApplyScreenSettings();

    bool textInputActive() const { return _textInputActive; }
    bool screenSaverHeldOff() const { return _screenSaverHeldOff; }

private:
    bool _textInputActive = false;
    bool _screenSaverHeldOff = false;
};

}  // namespace Engine
