#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace PawmarkServer {

// The operator's commands that run instead of the server:
//     pawmark-server verify [--data DIR | --db URL]
//     pawmark-server backup --to FILE [--data DIR | --db URL]
// verify checks the whole stored chain offline and prints its height and head hash, or the block that
// fails (exit 1); backup copies the ledger and its journal while the server may be running and then
// verifies the copy. Their results are printed as key=value lines.
class OpsCommands {
public:
    // The exit status when args (without the program name) start with a command; nothing otherwise.
    static std::optional<int> Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    // The lines --help adds about them.
    static std::string HelpText();
};

}  // namespace PawmarkServer
