#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Pawmark::Scene {

// The client's settings: a JSON settings file, then command-line flags over it. Shared by the game
// client and the bot.
//
//   {"server_host": "127.0.0.1", "server_port": 8443, "ca_file": "/path/ca.pem",
//    "web_site": "https://pawmark.example", "resource_root": "...", "data_dir": "...",
//    "window_width": 540, "window_height": 960, "headless": true, "store_key_file": "/path/store.key"}
//
// Flags: --settings FILE, --server-host HOST, --server-port N, --ca-file FILE, --web-site URL,
// --resource-root DIR, --data-dir DIR, --window-size WxH, --headless, --store-key-file FILE.
class ClientSettings {
public:
    std::string serverHost = "localhost";
    int serverPort = 443;
    // PEM file of the authorities trusted for the game server; empty: the system's.
    std::string caFile;
    std::string webSite;
    // Empty: the engine's default resource root and data directory.
    std::string resourceRoot;
    std::string dataDirectory;
    int windowWidth = 540;
    int windowHeight = 960;
    bool headless = false;
    // The sandbox store's signing key (the output of pawmark-storekey); empty: no store purchases.
    std::string storeKeyFile;

    // The settings file of the user's config directory ($XDG_CONFIG_HOME/pawmark/settings.json, else
    // ~/.config/pawmark/settings.json).
    static std::string DefaultSettingsPath();

    // Reads the members of a settings file over the current values; a missing member keeps its value.
    // False with a message for a file that cannot be read, is not a JSON object, or has a member of
    // the wrong kind or out of range.
    bool LoadFile(const std::string& path, std::string& error);

    // Reads the settings flags of args: first the settings file (the one named by --settings, else the
    // default one when it exists), then every flag over it. Arguments that are not settings flags are
    // returned in order for the caller. Nothing, with a message, for a flag without its value or with
    // a bad value, or an unreadable settings file.
    std::optional<std::vector<std::string>> ParseArguments(const std::vector<std::string>& args,
                                                           std::string& error);

    // Why a named file or folder cannot be used (the CA file, the resource root, the store key file),
    // or "" when all can.
    std::string CheckFiles() const;
    // Makes the data directory (0700) when it is missing and checks that files can be written in it;
    // the reason when not, else "".
    static std::string PrepareDataDirectory(const std::string& dir);

    // Applies the server address, the resource root, the data directory and the store key to the game
    // and the engine.
    void Apply() const;
    // Carries web requests over HTTPS with verified certificates (trusting caFile when set), polled
    // once per frame.
    void InstallWebBackend() const;
};

}  // namespace Pawmark::Scene
