/*
 * Turns the command line into one ClientOptions value, or into an error message. A first pass
 * looks only for help and version, which return before any settings are read. Otherwise the client
 * settings parse the arguments first, and what they hand back is matched against the program's own
 * flags. File checks and the default frame count come last, when all the flags are known.
 */
#include "game/app/ClientOptions.h"

#include <charconv>

namespace Pawmark::App {

std::optional<ClientOptions> ClientOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    ClientOptions options;
    for (const std::string& arg : args) {
        // Asking for help or the version needs no readable settings.
        if (arg == "--help" || arg == "-h") options.showHelp = true;
        if (arg == "--version") options.showVersion = true;
    }
    // The settings keep their defaults here and `error` is left as it was, so callers should look
    // at showHelp and showVersion first.
    if (options.showHelp || options.showVersion) return options;

    const std::optional<std::vector<std::string>> rest = options.settings.ParseArguments(args, error);
    if (!rest) return std::nullopt;
    // Runs by index because a flag with a value also consumes the argument after it.
    for (size_t i = 0; i < rest->size(); ++i) {
        const std::string& arg = (*rest)[i];
        if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--screenshot" || arg == "--frames") {
            // Catches a flag that stands last, before the read below could go past the end.
            if (i + 1 >= rest->size()) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            const std::string& value = (*rest)[++i];
            if (arg == "--screenshot") {
                options.screenshotFile = value;
                continue;
            }
            long long frames = 0;
            const char* end = value.data() + value.size();
            // from_chars stops at the first character it cannot use, so "60x" leaves `last` short
            // of `end` and is refused. "0" and "-3" fail the lower bound, and a number too large
            // for long long fails through `status`.
            auto [last, status] = std::from_chars(value.data(), end, frames);
            if (value.empty() || status != std::errc() || last != end || frames < 1) {
                error = "--frames must be a whole number of at least 1";
                return std::nullopt;
            }
            // When the flag is repeated, the last value wins.
            options.frames = frames;
        } else {
            error = "unknown argument \"" + arg + "\" (see --help)";
            return std::nullopt;
        }
    }
    // An empty string means the check passed; any other text becomes the message for the caller.
    error = options.settings.CheckFiles();
    if (!error.empty()) return std::nullopt;
    // Applied after the loop so that the order of the flags does not matter: "--frames 10
    // --screenshot a.png" keeps 10 either way round. Parsed counts are at least 1, so a negative
    // one can only mean that --frames was not given.
    if (!options.screenshotFile.empty() && options.frames < 0) options.frames = kDefaultScreenshotFrames;
    return options;
}

// Plain text kept in step by hand: a new flag needs a line here, and the 60 repeats
// kDefaultScreenshotFrames.
std::string ClientOptions::Usage() {
    return "usage: pawmark [settings]\n"
           "The game client. Settings come from a JSON file (--settings, else\n"
           "$XDG_CONFIG_HOME/pawmark/settings.json when it exists), then from flags.\n"
           "\n"
           "  flag                   settings file      meaning\n"
           "  --settings FILE                           read this settings file instead\n"
           "  --server-host HOST     server_host        game server (default localhost)\n"
           "  --server-port N        server_port        its HTTPS port (default 443)\n"
           "  --ca-file FILE         ca_file            PEM of the CA trusted for the server (default: the "
           "system's)\n"
           "  --web-site URL         web_site           the game's web site\n"
           "  --resource-root DIR    resource_root      game resources (default: found beside the program)\n"
           "  --data-dir DIR         data_dir           account files, preferences and log\n"
           "                                            (default $XDG_DATA_HOME/pawmark, mode 0700)\n"
           "  --store-key-file FILE  store_key_file     sandbox store key (pawmark-storekey); none: no "
           "purchases\n"
           "  --window-size WxH      window_width,      window size in points (default 540x960)\n"
           "                         window_height\n"
           "  --headless             headless           no window and no audio device\n"
           "  --screenshot FILE                         render headless and write the last frame as PNG\n"
           "  --frames N                                stop after N frames (default with --screenshot: 60)\n"
           "  --verbose                                 the log also on standard error\n"
           "  --help, --version\n";
}

}  // namespace Pawmark::App
