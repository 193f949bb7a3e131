/*
 * Builds one settings object in layers: the field defaults, then a JSON file, then command-line
 * flags, each layer overwriting the one before. ParseArguments drives this and calls LoadFile
 * before it applies any flag. CheckFiles tests the named paths and PrepareDataDirectory makes and
 * tests the data folder; both answer with a reason as text, empty when all is well. Apply and
 * InstallWebBackend then hand the values to static setters of the game and the engine, so they
 * belong after parsing has succeeded.
 */
#include "game/scene/ClientSettings.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/base/JsonValue.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestPump.h"
#include "engine/net/curl/CurlWebBackend.h"
#include "game/common/NetworkConstants.h"
#include "game/interface/account/WebPages.h"
#include "game/purchase/SandboxStoreSettings.h"

namespace Pawmark::Scene {

namespace {
// The whole text must be one number: "80" passes, while "80a", "+80", " 80" and an empty text are
// refused, as is a number too large for int. A minus sign is accepted, so callers check the range
// themselves.
bool ParseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [last, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && last == end;
}

bool ValidPort(int port) {
    return port >= 1 && port <= 65535;
}

// An absent or none-valued member counts as success and leaves out untouched, which is how the
// earlier value survives. Only a member of another kind fails, and then error names it.
bool ReadText(const Engine::JsonValue& json, const char* name, std::string& out, std::string& error) {
    const Engine::JsonValue* member = json.Find(name);
    if (!member || member->IsNone()) return true;
    if (!member->IsString()) {
        error = std::string("setting \"") + name + "\" must be a text";
        return false;
    }
    out = member->AsString();
    return true;
}

// Follows the same rule as ReadText for absent members. Both bounds are inclusive, and out is not
// written when the value lies outside them.
bool ReadInt(const Engine::JsonValue& json, const char* name, int& out, int min, int max,
             std::string& error) {
    const Engine::JsonValue* member = json.Find(name);
    if (!member || member->IsNone()) return true;
    if (!member->IsInt() || member->AsInt() < min || member->AsInt() > max) {
        error = std::string("setting \"") + name + "\" must be a whole number from " + std::to_string(min) +
                " to " + std::to_string(max);
        return false;
    }
    out = member->AsInt();
    return true;
}
}  // namespace

std::string ClientSettings::DefaultSettingsPath() {
    namespace fs = std::filesystem;
    // An empty XDG_CONFIG_HOME counts as unset; otherwise the path would become relative to the
    // working directory.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
        return (fs::path(config) / "pawmark" / "settings.json").string();
    }
    const char* home = std::getenv("HOME");
    // Without HOME the path starts at the working directory, since building a path from a null
    // pointer is not allowed.
    return (fs::path(home ? home : ".") / ".config" / "pawmark" / "settings.json").string();
}

bool ClientSettings::LoadFile(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the settings file " + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::optional<Engine::JsonValue> json = Engine::JsonValue::Parse(text.str());
    if (!json || !json->IsObject()) {
        error = "the settings file " + path + " is not a JSON object";
        return false;
    }
    // A misspelt name would otherwise be ignored and its default used without a word.
    static const char* const kNames[] = {"server_host",   "server_port",   "ca_file",      "web_site",
                                         "resource_root", "data_dir",      "window_width", "window_height",
                                         "headless",      "store_key_file"};
    for (const auto& [name, value] : json->Members()) {
        if (std::find_if(std::begin(kNames), std::end(kNames),
                         [&name](const char* known) { return name == known; }) == std::end(kNames)) {
            error = "unknown setting \"" + name + "\" in " + path;
            return false;
        }
    }
    // All reading goes into a copy that replaces this object only at the end, so a file with one
    // bad member changes nothing, even if the members before it were good.
    ClientSettings read = *this;
    const Engine::JsonValue* headlessMember = json->Find("headless");
    // The kind is checked before any member is read; the value itself is taken further down, once
    // the others have passed.
    if (headlessMember && !headlessMember->IsNone() && !headlessMember->IsBoolean()) {
        error = "setting \"headless\" must be true or false";
        return false;
    }
    // The chain stops at the first member that fails, so error holds that member's message and no
    // later one overwrites it.
    const bool ok = ReadText(*json, "server_host", read.serverHost, error) &&
                    ReadInt(*json, "server_port", read.serverPort, 1, 65535, error) &&
                    ReadText(*json, "ca_file", read.caFile, error) &&
                    ReadText(*json, "web_site", read.webSite, error) &&
                    ReadText(*json, "resource_root", read.resourceRoot, error) &&
                    ReadText(*json, "data_dir", read.dataDirectory, error) &&
                    ReadInt(*json, "window_width", read.windowWidth, 1, 16384, error) &&
                    ReadInt(*json, "window_height", read.windowHeight, 1, 16384, error) &&
                    ReadText(*json, "store_key_file", read.storeKeyFile, error);
    // The readers know only the member's name, so the file's path is added to their message here.
    if (!ok) {
        error += " (" + path + ")";
        return false;
    }
    if (headlessMember && headlessMember->IsBoolean()) read.headless = headlessMember->AsBool();
    *this = read;
    return true;
}

std::optional<std::vector<std::string>> ClientSettings::ParseArguments(const std::vector<std::string>& args,
                                                                       std::string& error) {
    // The settings file comes first, so that flags win over it wherever they stand.
    std::string settingsPath;
    // This pass only looks for the file name. When --settings is given more than once, the last
    // one wins.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--settings") {
            if (i + 1 >= args.size()) {
                error = "--settings needs a file";
                return std::nullopt;
            }
            settingsPath = args[i + 1];
        }
    }
    // A file named on the command line must load, or parsing fails. The default file is optional:
    // its absence is no error, but once it exists it must be valid too.
    if (!settingsPath.empty()) {
        if (!LoadFile(settingsPath, error)) return std::nullopt;
    } else if (std::filesystem::exists(DefaultSettingsPath())) {
        if (!LoadFile(DefaultSettingsPath(), error)) return std::nullopt;
    }

    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        // Flags are written straight into the fields as they are met, so a repeated flag keeps its
        // last value, and a failure further on leaves the earlier flags applied.
        const std::string& flag = args[i];
        if (flag == "--headless") {
            headless = true;
            continue;
        }
        // --settings is listed although its file is already loaded: its value has to be consumed
        // here, or the file name would end up among the arguments returned to the caller. No
        // branch below handles it.
        const bool takesValue = flag == "--settings" || flag == "--server-host" || flag == "--server-port" ||
                                flag == "--ca-file" || flag == "--web-site" || flag == "--resource-root" ||
                                flag == "--data-dir" || flag == "--window-size" || flag == "--store-key-file";
        if (!takesValue) {
            rest.push_back(flag);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        // Steps over the value, so it is taken as it stands even when it begins with dashes.
        const std::string& value = args[++i];
        if (flag == "--server-host") {
            serverHost = value;
        } else if (flag == "--server-port") {
            int port = 0;
            if (!ParseInt(value, port) || !ValidPort(port)) {
                error = "--server-port must be a port number from 1 to 65535";
                return std::nullopt;
            }
            serverPort = port;
        } else if (flag == "--ca-file") {
            caFile = value;
        } else if (flag == "--web-site") {
            webSite = value;
        } else if (flag == "--resource-root") {
            resourceRoot = value;
        } else if (flag == "--data-dir") {
            dataDirectory = value;
        } else if (flag == "--store-key-file") {
            storeKeyFile = value;
        } else if (flag == "--window-size") {
            // Splits at the first lower-case x: "540x960" gives 540 and 960. In "540x960x2" the
            // second part is "960x2", which ParseInt refuses because characters are left over.
            const size_t x = value.find('x');
            int width = 0;
            int height = 0;
            if (x == std::string::npos || !ParseInt(value.substr(0, x), width) ||
                !ParseInt(value.substr(x + 1), height) || width < 1 || height < 1) {
                error = "--window-size must be WIDTHxHEIGHT";
                return std::nullopt;
            }
            windowWidth = width;
            windowHeight = height;
        }
    }
    // Tested after both layers, because an empty host can come from the file as well as from the
    // flag, and a flag may still replace an empty one from the file.
    if (serverHost.empty()) {
        error = "the server host must not be empty";
        return std::nullopt;
    }
    return rest;
}

// Empty paths are skipped, as they stand for a default or an unused feature. The first problem
// found is returned, so a second one shows only after the first is solved.
std::string ClientSettings::CheckFiles() const {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!caFile.empty()) {
        std::ifstream in(caFile, std::ios::binary);
        // Both tests are needed: on Linux a stream can open a folder without complaint, and a
        // regular file may still deny reading. The error-code overload makes a missing path answer
        // false instead of throwing.
        if (!fs::is_regular_file(caFile, ec) || !in) return "--ca-file " + caFile + ": no such readable file";
        std::ostringstream text;
        text << in.rdbuf();
        // Only the PEM opening line is looked for, which catches a binary certificate or a wrong
        // file; the certificate is not decoded here.
        if (text.str().find("-----BEGIN CERTIFICATE-----") == std::string::npos) {
            return "--ca-file " + caFile + " holds no PEM certificate";
        }
    }
    if (!resourceRoot.empty() && !fs::is_directory(resourceRoot, ec)) {
        return "--resource-root " + resourceRoot + " is not a folder";
    }
    if (!storeKeyFile.empty() && (!fs::is_regular_file(storeKeyFile, ec) || !std::ifstream(storeKeyFile))) {
        return "--store-key-file " + storeKeyFile + ": no such readable file";
    }
    return {};
}

std::string ClientSettings::PrepareDataDirectory(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (dir.empty()) return "no data directory";
    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec))
        return "the data directory " + dir + " is not a folder";
    if (!fs::exists(dir, ec)) {
        // A false result alone means only that no new folder was made, so the error code decides
        // whether it failed.
        if (!fs::create_directories(dir, ec) && ec)
            return "cannot create the data directory " + dir + ": " + ec.message();
        // Only the last folder of a path made here is narrowed to its owner; parents created along
        // the way and a folder that already existed keep their modes.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    // The account's key is written here after sign-up: a folder that takes no file must stop the
    // program before the server makes an account whose key would be lost.
    const fs::path probe = fs::path(dir) / ".write-check";
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        out << "ok";
        // Written bytes may still sit in the stream's buffer; flushing makes a write error show in
        // the test below.
        out.flush();
        if (!out) return "cannot write in the data directory " + dir;
    }
    // The inner block has closed the probe by now, and a failed removal is ignored because writing
    // has already been proved.
    fs::remove(probe, ec);
    return {};
}

// Empty texts are skipped so that the defaults elsewhere stay in force, while host, port and
// window size are set each time. headless and caFile are not used here; the latter goes to
// InstallWebBackend.
void ClientSettings::Apply() const {
    Common::NetworkConstants::SetServerUrl(serverHost);
    Common::NetworkConstants::SetServerPortNumber(serverPort);
    if (!resourceRoot.empty()) Engine::Resources::SetRoot(resourceRoot);
    if (!dataDirectory.empty()) Engine::Application::SetPersistentDataPath(dataDirectory);
    Engine::Screen::SetSize(windowWidth, windowHeight);
    // A key that cannot be read is logged by the loader; the game then runs without store purchases.
    if (!storeKeyFile.empty()) Purchase::SandboxStoreSettings::LoadStorePrivateKeyFile(storeKeyFile);
    if (!webSite.empty()) Interface::WebPages::SetSite(webSite);
}

// Unlike Apply, this passes an empty caFile on as it is.
void ClientSettings::InstallWebBackend() const {
    Engine::CurlWebBackend::Settings settings;
    settings.caFile = caFile;
    Engine::WebRequest::SetBackend(std::make_shared<Engine::CurlWebBackend>(settings));
    Engine::WebRequestPump::Install();
}

}  // namespace Pawmark::Scene
