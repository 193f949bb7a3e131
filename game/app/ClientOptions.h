#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/scene/ClientSettings.h"

namespace Pawmark::App {

// The settings of the `pawmark` program: the client settings (file, then flags) plus what only the
// program has.
//
//   --screenshot FILE   render headless (no window, no audio device) and write the last frame as PNG
//   --frames N          stop after N frames (with --screenshot: the frame written; default 60)
//   --verbose           the log also on standard error
//   --help, --version
struct ClientOptions {
    Scene::ClientSettings settings;
    std::string screenshotFile;
    // Negative: run until the game quits.
    long long frames = -1;
    bool verbose = false;
    bool showHelp = false;
    bool showVersion = false;

    static constexpr long long kDefaultScreenshotFrames = 60;

    // Nothing, with a message, for an unknown flag, a flag without its value or a bad value.
    static std::optional<ClientOptions> Parse(const std::vector<std::string>& args, std::string& error);
    // Every setting with its flag and settings-file name.
    static std::string Usage();

    bool headless() const { return settings.headless || !screenshotFile.empty(); }
};

}  // namespace Pawmark::App
