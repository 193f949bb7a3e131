#pragma once

#include <string>

namespace PawmarkServer {

struct ServerConfig;

// What the server checks before it creates or opens anything, so that a mistaken setting stops it
// with one line naming the setting, the file and the cause. Each check gives "" when all is well.
class StartupChecks {
public:
    // Every setting that names a file, a folder or a key, and the game data; nothing is written.
    static std::string CheckSettings(const ServerConfig& config);

    // The resource root and every content table under it: each must exist, parse, and hold the rows
    // that cats are drawn from, and the purebred rows must name rows that exist.
    static std::string CheckContent(const std::string& resourceRoot);

    // The made certificates under <data>/tls: all or none must be there. A missing CA next to the
    // keys is reported unless `replaceCa`, since a new CA would no longer match the clients' copy.
    static std::string CheckMadeCertificates(const std::string& dataDir, bool replaceCa);

    // A store public key text that the signing library can decode.
    static bool IsStorePublicKey(const std::string& key);

    // Why HOST:PORT cannot be listened on (the system's reason), or "" when it can.
    static std::string ListenProblem(const std::string& host, int port);
};

}  // namespace PawmarkServer
