/*
 * Builds the server's settings from defaults, JSON config files and command-line flags, and also
 * supplies the help text and the version comparison. One table maps each setting name to a setter
 * that takes text, so file values are turned into text and pass the same checks as flags.
 * LoadServerConfig reads files in a first pass over the arguments and flags in a second, then
 * fills in the paths that depend on the data directory. The first unusable value ends loading with
 * a message in error, so callers must check that before they use config.
 */
#include "server/config/ServerConfig.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "engine/base/InstallPaths.h"
#include "engine/base/JsonValue.h"

namespace PawmarkServer {
namespace {

// An environment variable that is set but empty counts as unset. With neither variable the result
// is a relative path, so the data then lands under the working directory.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::string(xdg) + "/pawmark-server";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share/pawmark-server";
    }
    return "pawmark-server";
}

bool ParseInt64(const std::string& text, int64_t& out) {
    // Empty text needs its own check: strtoll would return 0 with end at the terminator, which
    // looks like a full parse.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would make
    // a good number fail.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // The number must reach the end of the text, so "500ms" is refused. out is written only after
    // this check.
    if (errno != 0 || end == nullptr || *end != '\0') return false;
    out = value;
    return true;
}

bool ParseUInt64(const std::string& text, uint64_t& out) {
    // strtoull accepts a minus sign and wraps the value, so "-1" would otherwise become
    // 18446744073709551615.
    if (text.empty() || text[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0') return false;
    out = value;
    return true;
}

bool ParseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == nullptr || *end != '\0') return false;
    out = value;
    return true;
}

bool ParseBool(const std::string& text, bool& out) {
    if (text == "true" || text == "1" || text == "on") {
        out = true;
        return true;
    }
    if (text == "false" || text == "0" || text == "off") {
        out = false;
        return true;
    }
    return false;
}

bool ParseListen(const std::string& text, ServerConfig& config) {
    // The last colon separates the port, because an IPv6 host has colons of its own: "[::1]:8443"
    // splits into "[::1]" and "8443".
    const auto colon = text.rfind(':');
    if (colon == std::string::npos) return false;
    std::string host = text.substr(0, colon);
    // The brackets only set an IPv6 host apart from the port and are not part of the stored
    // address.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    int64_t port = 0;
    // Everything is checked before config is touched, so a refused text leaves both the host and
    // the port as they were.
    if (host.empty() || !ParseInt64(text.substr(colon + 1), port) || port < 0 || port > 65535) return false;
    config.listenHost = host;
    config.listenPort = static_cast<int>(port);
    return true;
}

// How an int setting is set: a whole number from min to max.
std::function<bool(ServerConfig&, const std::string&)> IntInRange(int ServerConfig::*field, int64_t min,
                                                                  int64_t max) {
    return [field, min, max](ServerConfig& c, const std::string& v) {
        int64_t n = 0;
        // The bounds are compared on 64 bits, before the cast to int, so a number such as
        // 4294967297 is refused instead of being cut down to 1.
        if (!ParseInt64(v, n) || n < min || n > max) return false;
        c.*field = static_cast<int>(n);
        return true;
    };
}

// One setting: its name in the file and as a flag ("--" + name with '_' as '-'), and how to set it from text.
struct Setting {
    const char* name;
    const char* help;
    // Returns false to refuse the text. Some setters store the value first and check it
    // afterwards, so a configuration must not be used once a setter has refused.
    std::function<bool(ServerConfig&, const std::string&)> apply;
};

// The single list behind the config file, the flags and the help text; a setting added here
// appears in all three, with help in this order. It is built on first use and not changed
// afterwards, so the pointers FindSetting returns stay valid.
const std::vector<Setting>& Settings() {
    static const std::vector<Setting> settings = {
        {"listen", "HOST:PORT to listen on (default 127.0.0.1:8443; port 0 picks a free one)",
         [](ServerConfig& c, const std::string& v) { return ParseListen(v, c); }},
        {"data", "data directory (default: the user's data dir + /pawmark-server)",
         [](ServerConfig& c, const std::string& v) {
             c.dataDir = v;
             return !v.empty();
         }},
        {"db", "database URL (default sqlite: + data dir + /ledger.db)",
         [](ServerConfig& c, const std::string& v) {
             c.db = v;
             return !v.empty();
         }},
        {"block_interval_ms", "milliseconds between blocks while transactions wait (default 500)",
         IntInRange(&ServerConfig::blockIntervalMs, 1, 3'600'000)},
        {"max_blocks_per_heartbeat", "most blocks one heartbeat reply carries (default 50)",
         IntInRange(&ServerConfig::maxBlocksPerHeartbeat, 1, 100000)},
        {"max_heartbeat_bytes",
         "bytes of blocks one heartbeat reply carries, at least one block (default 2097152)",
         IntInRange(&ServerConfig::maxHeartbeatBytes, 256, 1 << 30)},
        {"chain_memory_bytes",
         "bytes of the newest block texts kept in memory; older ones are read from the database when a "
         "heartbeat needs them (default 268435456)",
         IntInRange(&ServerConfig::chainMemoryBytes, 0, 2'147'483'647)},
        {"hash_check_probability", "chance that a heartbeat reply orders a block hash check (default 0.05)",
         [](ServerConfig& c, const std::string& v) {
             double p = 0;
             if (!ParseDouble(v, p) || p < 0.0 || p > 1.0) return false;
             c.hashCheckProbability = p;
             return true;
         }},
        {"start_gem", "gems of a new account (default 1000)",
         [](ServerConfig& c, const std::string& v) { return ParseUInt64(v, c.startGem); }},
        {"start_food", "snacks of a new account (default 3)",
         [](ServerConfig& c, const std::string& v) { return ParseUInt64(v, c.startFood); }},
        {"growth_seconds", "growth time of a kitten in seconds (default 3600)",
         [](ServerConfig& c, const std::string& v) {
             return ParseInt64(v, c.growthSeconds) && c.growthSeconds >= 0;
         }},
        {"day_seconds", "length of one listing day in seconds (default 86400)",
         [](ServerConfig& c, const std::string& v) {
             return ParseInt64(v, c.daySeconds) && c.daySeconds >= 1;
         }},
        {"min_client_version", "lowest client version accepted (default 1.0.0)",
         [](ServerConfig& c, const std::string& v) {
             c.minClientVersion = v;
             return !v.empty();
         }},
        {"maintenance",
         "answer every game request with SERVER_CHECKING (default false; also the file "
         "<data>/maintenance at run time, or SIGUSR1 to toggle)",
         [](ServerConfig& c, const std::string& v) { return ParseBool(v, c.maintenance); }},
        {"resource_root",
         "folder holding the Contents/ tables (default: share/pawmark/Resources beside the program, else the "
         "assets/Resources of the source tree holding the build)",
         [](ServerConfig& c, const std::string& v) {
             // Empty text is accepted and replaces the folder that LoadServerConfig had already
             // found.
             c.resourceRoot = v;
             return true;
         }},
        {"store_public_key", "trusted store public key (base64); none accepts no purchase",
         [](ServerConfig& c, const std::string& v) {
             c.storePublicKey = v;
             return true;
         }},
        {"threads", "I/O threads serving every connection (default 0: one per core)",
         IntInRange(&ServerConfig::threads, 1, 1024)},
        {"max_connections", "open connections served at once; more are closed at once (default 20000)",
         IntInRange(&ServerConfig::maxConnections, 1, 10'000'000)},
        {"header_limit_bytes", "largest request line and headers (default 8192)",
         IntInRange(&ServerConfig::headerLimitBytes, 256, 1 << 20)},
        {"request_timeout_ms",
         "deadline of a TLS handshake, of a request once begun and of a reply (default 10000)",
         IntInRange(&ServerConfig::requestTimeoutMs, 10, 3'600'000)},
        {"idle_timeout_ms", "how long a keep-alive connection may wait for its next request (default 5000)",
         IntInRange(&ServerConfig::idleTimeoutMs, 10, 3'600'000)},
        {"freshness_seconds",
         "how far the \"time\" of signed data may lie from server time; its nonce is "
         "remembered as long (default 600)",
         [](ServerConfig& c, const std::string& v) {
             return ParseInt64(v, c.freshnessSeconds) && c.freshnessSeconds >= 1 &&
                    c.freshnessSeconds <= 86400;
         }},
        {"seed", "seed of the chance generator (default 0: from the system)",
         [](ServerConfig& c, const std::string& v) { return ParseUInt64(v, c.seed); }},
        {"tls_cert", "server certificate chain (PEM); default: made in the data dir on first start",
         [](ServerConfig& c, const std::string& v) {
             c.tlsCert = v;
             return true;
         }},
        {"tls_key", "server private key (PEM)",
         [](ServerConfig& c, const std::string& v) {
             c.tlsKey = v;
             return true;
         }},
        {"replace_ca",
         "when <data>/tls/ca.pem is gone but the keys remain, make a new CA (every client then needs the new "
         "ca.pem; default false: refuse to start)",
         [](ServerConfig& c, const std::string& v) { return ParseBool(v, c.replaceCa); }},
        {"log_file",
         "also append the log to this file (default: <data>/pawmark-server.log; \"none\" for none)",
         [](ServerConfig& c, const std::string& v) {
             // Stored as given, "none" included; the end of LoadServerConfig turns "none" into an
             // empty path and empty text into the default one.
             c.logFile = v;
             return true;
         }},
        {"port_file", "write the bound port to this file once listening",
         [](ServerConfig& c, const std::string& v) {
             c.portFile = v;
             return true;
         }},
        {"metrics_listen",
         "HOST:PORT of the plain-HTTP GET /metrics endpoint (default 127.0.0.1:9464; \"none\" for none)",
         [](ServerConfig& c, const std::string& v) {
             // Has to come before ParseListen, which would refuse "none" for having no colon.
             if (v == "none") {
                 c.metricsPort = -1;
                 return true;
             }
             // ParseListen writes to listenHost and listenPort, so it gets a scratch configuration
             // here; passing c would overwrite the main listening address.
             ServerConfig parsed;
             if (!ParseListen(v, parsed)) return false;
             c.metricsHost = parsed.listenHost;
             c.metricsPort = parsed.listenPort;
             return true;
         }},
        {"metrics_port_file", "write the bound /metrics port to this file once listening",
         [](ServerConfig& c, const std::string& v) {
             c.metricsPortFile = v;
             return true;
         }},
    };
    return settings;
}

// What a value that did not parse should have looked like, where the help text does not say it.
std::string ExpectedForm(const std::string& name) {
    if (name == "listen" || name == "metrics_listen")
        return " (expected HOST:PORT with PORT 0-65535, such as 127.0.0.1:8443)";
    if (name == "maintenance" || name == "replace_ca") return " (expected true or false)";
    return {};
}

// Matches the underscore form of a name exactly. Null means an unknown setting, which both callers
// report as an error.
const Setting* FindSetting(const std::string& name) {
    for (const auto& setting : Settings()) {
        if (name == setting.name) return &setting;
    }
    return nullptr;
}

// The flag must start with "--", which LoadServerConfig checks before calling; "--tls-cert"
// becomes "tls_cert". Underscores pass through unchanged, so "--tls_cert" names the same setting.
std::string FlagToName(const std::string& flag) {
    std::string name = flag.substr(2);
    for (char& ch : name) {
        if (ch == '-') ch = '_';
    }
    return name;
}

// A file value as the text a flag would carry.
std::optional<std::string> ValueText(const Engine::JsonValue& value) {
    if (value.IsString()) return value.AsString();
    if (value.IsBoolean()) return std::string(value.AsBool() ? "true" : "false");
    if (value.IsInt() || value.IsLong()) {
        return value.IsUnsigned() ? std::to_string(value.AsULong()) : std::to_string(value.AsLong());
    }
    if (value.IsDouble()) {
        std::ostringstream out;
        // 17 significant digits are enough for a double to survive the trip through text and back
        // unchanged.
        out.precision(17);
        out << value.AsDouble();
        return out.str();
    }
    // Other kinds of value have no flag form, and ApplyFile reports them as a bad value.
    return std::nullopt;
}

// Returns an empty string on success and the error message otherwise. It stops at the first bad
// member, and members read before that one stay applied. A setting missing from the file keeps the
// value it had.
std::string ApplyFile(const std::string& path, ServerConfig& config) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read config file " + path;
    std::stringstream text;
    text << in.rdbuf();
    const auto parsed = Engine::JsonValue::Parse(text.str());
    if (!parsed || !parsed->IsObject()) return "config file " + path + " is not a JSON object";
    for (const auto& [name, value] : parsed->Members()) {
        const Setting* setting = FindSetting(name);
        // A misspelt name stops the start-up instead of leaving its default silently in force.
        if (setting == nullptr) return "unknown setting \"" + name + "\" in " + path;
        const auto valueText = ValueText(value);
        if (!valueText || !setting->apply(config, *valueText)) {
            return "bad value for \"" + name + "\" in " + path + ExpectedForm(name);
        }
    }
    return {};
}

}  // namespace

std::optional<std::string> ServerConfig::SqlitePath() const {
    constexpr std::string_view prefix = "sqlite:";
    // rfind with position 0 can match only at the start, so this is a prefix test.
    // "sqlite:/srv/ledger.db" gives "/srv/ledger.db", and "sqlite:" alone gives an empty path, not
    // nullopt.
    if (db.rfind(prefix, 0) != 0) return std::nullopt;
    return db.substr(prefix.size());
}

// Needs dataDir filled in, as it is after a successful LoadServerConfig; with an empty dataDir the
// path would be "/maintenance" at the file system root.
std::string ServerConfig::MaintenanceFlagPath() const {
    return dataDir + "/maintenance";
}

ConfigResult LoadServerConfig(const std::vector<std::string>& args) {
    ConfigResult result;
    ServerConfig& config = result.config;
    // An installed server finds share/pawmark/Resources beside itself, a build the source tree it lies
    // in; nothing found leaves it empty, and the start-up checks ask for --resource-root.
    config.resourceRoot = Engine::InstallPaths::ResourceRoot("");
    // The config file first, so that flags override it wherever they stand.
    for (size_t i = 0; i < args.size(); ++i) {
        // Found in the first pass, before other flags are checked, so help is shown even beside a
        // wrong flag. Only a failing --config earlier in the list comes before it.
        if (args[i] == "--help" || args[i] == "-h") {
            result.showHelp = true;
            return result;
        }
        if (args[i] == "--config") {
            if (i + 1 >= args.size()) {
                result.error = "--config needs a file";
                return result;
            }
            // With several --config flags the files apply in the order given, and a later one
            // overrides the settings it shares with an earlier one.
            result.error = ApplyFile(args[i + 1], config);
            if (!result.error.empty()) return result;
        }
    }
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--config") {
            // Steps over the file name as well, which would otherwise be reported as an unexpected
            // argument. The first pass has already made sure that it exists.
            ++i;
            continue;
        }
        if (arg.rfind("--", 0) != 0) {
            result.error = "unexpected argument " + arg;
            return result;
        }
        std::string flag = arg;
        std::optional<std::string> value;
        // Splits at the first '=' only, so a value may contain more of them, as padded base64
        // does: "--store-public-key=QUI=" keeps "QUI=".
        if (const auto eq = arg.find('='); eq != std::string::npos) {
            flag = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const Setting* setting = FindSetting(FlagToName(flag));
        if (setting == nullptr) {
            result.error = "unknown flag " + flag;
            return result;
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                result.error = flag + " needs a value";
                return result;
            }
            // The next argument is taken whatever it looks like. Switches such as --maintenance
            // therefore need a value too, "--maintenance true", or they would consume the flag
            // that follows.
            value = args[++i];
        }
        if (!setting->apply(config, *value)) {
            result.error = "bad value \"" + *value + "\" for " + flag + ExpectedForm(setting->name);
            return result;
        }
    }
    // The data directory must be settled first, because the default database and log paths are
    // built from it. Waiting until the flags are read lets --data move both.
    if (config.dataDir.empty()) config.dataDir = DefaultDataDir();
    if (config.db.empty()) config.db = "sqlite:" + config.dataDir + "/ledger.db";
    if (config.logFile.empty()) config.logFile = config.dataDir + "/pawmark-server.log";
    // Must follow the default above: cleared any earlier, "none" would look like a missing setting
    // and get the default log file.
    if (config.logFile == "none") config.logFile.clear();
    // The two differ only when exactly one is set; both set and both empty are accepted.
    if (config.tlsCert.empty() != config.tlsKey.empty()) {
        result.error = "--tls-cert and --tls-key go together";
    }
    return result;
}

std::string ServerHelpText() {
    std::string text =
        "pawmark-server: the Pawmark game server (HTTPS, accounts, ledger, game rules)\n\n"
        "usage: pawmark-server [--config FILE] [--NAME VALUE ...]\n\n"
        "  --config FILE   JSON object of settings (names as below, with '_'); flags override it\n"
        "  --help          this text\n";
    for (const auto& setting : Settings()) {
        std::string flag = std::string("--") + setting.name;
        for (char& ch : flag) {
            if (ch == '_') ch = '-';
        }
        // Pads each flag to 28 columns so the help texts line up: "--data" has 6 characters and
        // gets 22 spaces. A flag of 28 or more still gets one space.
        text += "  " + flag + std::string(flag.size() < 28 ? 28 - flag.size() : 1, ' ') + setting.help + "\n";
    }
    return text;
}

// Returns -1, 0 or 1 from the first part that differs. Parts are compared as numbers, since as
// text "10" would sort before "9".
int CompareVersions(const std::string& left, const std::string& right) {
    auto parts = [](const std::string& text) {
        std::vector<int64_t> numbers;
        std::stringstream stream(text);
        std::string piece;
        while (std::getline(stream, piece, '.')) {
            int64_t n = 0;
            // A part that is not a whole number counts as 0 and keeps its place, so the parts
            // after it still line up: "1.x.3" reads as 1, 0, 3.
            numbers.push_back(ParseInt64(piece, n) ? n : 0);
        }
        return numbers;
    };
    const auto a = parts(left);
    const auto b = parts(right);
    // Runs to the longer of the two lists, with 0 for missing parts: "1.2" equals "1.2.0" but is
    // below "1.2.1".
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int64_t x = i < a.size() ? a[i] : 0;
        const int64_t y = i < b.size() ? b[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace PawmarkServer
