#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace PawmarkServer {

// Every setting of the server. Defaults first, then the JSON config file, then the flags.
struct ServerConfig {
    std::string listenHost = "127.0.0.1";
    int listenPort = 8443;  // 0 picks a free port (printed at start)
    std::string dataDir;    // default: the user's data directory + "/pawmark-server"
    std::string db;         // default: "sqlite:" + dataDir + "/ledger.db"
    int blockIntervalMs = 500;
    int maxBlocksPerHeartbeat = 50;
    int maxHeartbeatBytes = 2 << 20;   // blocks of one heartbeat reply, at least one whatever its size
    int chainMemoryBytes = 256 << 20;  // block texts kept in memory, the newest; older ones are read again
    double hashCheckProbability = 0.05;
    uint64_t startGem = 1000;
    uint64_t startFood = 3;
    int64_t growthSeconds = 3600;
    int64_t daySeconds = 86400;  // length of one listing day
    std::string minClientVersion = "1.0.0";
    bool maintenance = false;
    std::string resourceRoot;        // folder holding "Contents/"
    std::string storePublicKey;      // trusted store key; empty accepts no purchase
    int threads = 0;                 // I/O threads; 0: one per core
    int maxConnections = 20000;      // open connections past this are closed at once
    int headerLimitBytes = 8192;     // request line and headers together
    int requestTimeoutMs = 10000;    // TLS handshake, one request's rest once it began, one reply
    int idleTimeoutMs = 5000;        // a keep-alive connection waiting for its next request
    int64_t freshnessSeconds = 600;  // signed data must be this close to server time; nonces kept as long
    uint64_t seed = 0;               // 0: seeded from the system
    std::string tlsCert;
    std::string tlsKey;
    bool replaceCa = false;  // a made CA whose file was deleted is replaced instead of reported
    std::string logFile;
    std::string portFile;  // when set, the bound port is written there once listening
    // The plain-HTTP scrape endpoint (GET /metrics); loopback unless set, metricsPort -1 when off.
    std::string metricsHost = "127.0.0.1";
    int metricsPort = 9464;
    std::string metricsPortFile;  // when set, the bound scrape port is written there

    // Path of the SQLite file named by db ("sqlite:" prefix), or nothing for another scheme.
    std::optional<std::string> SqlitePath() const;
    // The admin file whose presence switches maintenance on at run time.
    std::string MaintenanceFlagPath() const;
};

struct ConfigResult {
    ServerConfig config;
    bool showHelp = false;
    std::string error;  // non-empty: the arguments or the file were not usable
};

// Reads "--config FILE" first, then the file, then every other flag over it.
ConfigResult LoadServerConfig(const std::vector<std::string>& args);

// The text printed by --help.
std::string ServerHelpText();

// Compares dotted version numbers ("1.10.0" > "1.9.3"); missing parts count as 0.
int CompareVersions(const std::string& left, const std::string& right);

}  // namespace PawmarkServer
