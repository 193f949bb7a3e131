#pragma once

#include <string>

namespace Engine {

// What the engine asks of the device that it cannot do itself. The platform backend provides the
// real one; the NullPlatform stands in (and records) everywhere else.
class Platform {
public:
    virtual ~Platform() = default;
    // Opens a web page or a "mailto:" link in the device's browser or mail program.
    virtual bool OpenURL(const std::string& url) = 0;
    virtual void SetClipboard(const std::string& text) = 0;
    virtual std::string GetClipboard() = 0;
    // Typed text flows (and a phone shows its keyboard) only while an input field asks for it.
    virtual void SetTextInputActive(bool active) { (void)active; }
};

}  // namespace Engine
