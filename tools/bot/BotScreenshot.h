#pragma once

#include <functional>
#include <string>

namespace PawmarkBot {

// Takes pictures of the game's screen for the bot. The program installs one that draws through
// headless GL; the bot's library stays free of GL so that its tests run anywhere.
class BotScreenshot {
public:
    using Done = std::function<void(bool written, const std::string& error)>;
    virtual ~BotScreenshot() = default;
    // Draws the screen at the end of a coming frame (when the frame's layout is final), writes it to
    // the PNG file and then calls `done`.
    virtual void Take(const std::string& file, Done done) = 0;
};

}  // namespace PawmarkBot
