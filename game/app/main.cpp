// pawmark: the game client, in a window or headless.
//
//   pawmark [--server-host HOST --server-port N --ca-file FILE --store-key-file FILE ...]
//   pawmark --headless ...                       no window, no audio device
//   pawmark --screenshot shot.png --frames 240   the 240th frame, rendered without a window
//
// `pawmark --help` lists every setting.
#include <iostream>
#include <string>
#include <vector>

#include "engine/base/BuildInfo.h"
#include "game/app/ClientOptions.h"
#include "game/app/PawmarkClient.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    std::optional<Pawmark::App::ClientOptions> options = Pawmark::App::ClientOptions::Parse(args, error);
    if (!options) {
        std::cerr << "pawmark: " << error << "\n";
        return 2;
    }
    if (options->showHelp) {
        std::cout << Pawmark::App::ClientOptions::Usage();
        return 0;
    }
    if (options->showVersion) {
        std::cout << Engine::BuildInfo::VersionLine("pawmark") << "\n";
        return 0;
    }
    return Pawmark::App::PawmarkClient(std::move(*options)).Run();
}
