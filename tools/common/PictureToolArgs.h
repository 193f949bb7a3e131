#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "engine/base/BuildInfo.h"
#include "engine/core/Resources.h"

namespace Pawmark::Tools {

// The arguments every picture tool takes: --out FOLDER, --resource-root DIR, --help and --version.
class PictureToolArgs {
public:
    // Reads them into `folder` (and the resource root); an exit status when the program should stop
    // here (0 after --help or --version, 2 after a bad argument), nothing when it should go on.
    static std::optional<int> Parse(int argc, char** argv, const char* program, std::string& folder) {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--out" && i + 1 < argc) {
                folder = argv[++i];
            } else if (arg == "--resource-root" && i + 1 < argc) {
                Engine::Resources::SetRoot(argv[++i]);
            } else if (arg == "--version") {
                std::printf("%s\n", Engine::BuildInfo::VersionLine(program).c_str());
                return 0;
            } else {
                const bool help = arg == "--help" || arg == "-h";
                std::fprintf(help ? stdout : stderr,
                             "usage: %s [--out FOLDER] [--resource-root DIR] [--version]\n", program);
                return help ? 0 : 2;
            }
        }
        return std::nullopt;
    }
};

}  // namespace Pawmark::Tools
