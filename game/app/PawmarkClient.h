#pragma once

#include "game/app/ClientOptions.h"

namespace Pawmark::App {

// The `pawmark` program: applies the settings, installs the real backends (HTTPS, and with a window
// the GL renderer, the SDL platform and SDL audio), starts at the title scene as the game does and
// runs frames until the game quits, a stop signal arrives or the asked number of frames is done.
//
// Three ways to run: a window (the default; needs a display), headless (no window, no audio device,
// nothing drawn) and a screenshot (headless GL at the window size, the last frame written as PNG).
class PawmarkClient {
public:
    explicit PawmarkClient(ClientOptions options) : _options(std::move(options)) {}

    // The exit status: 0 when the game ran and quit, 1 when it could not start or write the
    // screenshot, 2 when there is no display for a window.
    int Run();

private:
    ClientOptions _options;
};

}  // namespace Pawmark::App
