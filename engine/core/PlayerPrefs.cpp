/*
 * Keeps integer preferences in a map that is filled from a JSON file on first use and written back
 * whole after a change. The public methods lock one shared state and reach the map through Values,
 * which does the lazy read. SetFilePath and ReloadFromDisk drop the map, so the next access reads
 * again.
 */
#include "engine/core/PlayerPrefs.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>

#include "engine/base/Debug.h"
#include "engine/base/JsonValue.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/Files.h"

namespace Engine {

namespace {

struct PrefsState {
    // Recursive because the public methods hold it while Values and Write call filePath, which
    // locks it again.
    std::recursive_mutex mutex;
    std::string path;
    std::optional<std::map<std::string, int, std::less<>>> values;  // nothing until read
};

PrefsState& State() {
    static PrefsState* s = new PrefsState();
    return *s;
}

std::string DefaultPath() {
    // A variable that is set but empty counts as unset, here and for HOME. With neither, the file
    // name is relative to the working directory.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::string(xdg) + "/pawmark/prefs.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/pawmark/prefs.json";
    return "pawmark-prefs.json";
}

std::string FolderOf(const std::string& path) {
    // "/a/b.json" gives "/a"; "b.json" and "/b.json" both give an empty folder, for which Write
    // creates nothing.
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Call with the state's mutex held: the reference points into the shared state, and SetFilePath or
// ReloadFromDisk ends its life.
std::map<std::string, int, std::less<>>& Values() {
    PrefsState& s = State();
    if (s.values) return *s.values;
    // Set before reading, so a missing or unreadable file counts as read and empty and isn't tried
    // again on each call.
    s.values.emplace();
    std::string path = PlayerPrefs::filePath();
    if (!Files::Exists(path)) return *s.values;
    auto text = Files::ReadAll(path);
    auto json = text ? JsonValue::Parse(*text) : std::nullopt;
    if (!json || !json->IsObject()) {
        Debug::LogError("Preferences file " + path + " is unreadable; starting from defaults");
        return *s.values;
    }
    for (const auto& [key, value] : json->Members()) {
        // One bad entry costs only itself. As it never enters the map, the next write leaves it
        // out of the file.
        if (value.IsInt())
            (*s.values)[key] = value.AsInt();
        else
            Debug::LogError("Preferences file " + path + ": \"" + key + "\" is not an integer; ignored");
    }
    return *s.values;
}

bool Write() {
    JsonValue json = JsonValue::MakeObject();
    for (const auto& [key, value] : Values()) json.Set(key, JsonValue(static_cast<int32_t>(value)));
    std::string path = PlayerPrefs::filePath();
    std::string folder = FolderOf(path);
    if (!folder.empty() && !Files::IsDirectory(folder) && !Files::CreateDirectories(folder, 0700))
        return false;
    return Files::WriteAtomic(path, json.ToJson(), 0600);
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    std::lock_guard lock(State().mutex);
    auto& v = Values();
    auto it = v.find(key);
    return it == v.end() ? defaultValue : it->second;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    std::lock_guard lock(State().mutex);
    auto& v = Values();
    auto it = v.find(key);
    // An unchanged value costs no disk write.
    if (it != v.end() && it->second == value) return;
    v[std::string(key)] = value;
    Write();
}

bool PlayerPrefs::HasKey(std::string_view key) {
    std::lock_guard lock(State().mutex);
    return Values().count(key) != 0;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    std::lock_guard lock(State().mutex);
    auto& v = Values();
    auto it = v.find(key);
    if (it == v.end()) return;
    v.erase(it);
    Write();
}

void PlayerPrefs::DeleteAll() {
    std::lock_guard lock(State().mutex);
    Values().clear();
    Write();
}

// Writes even when nothing has changed, so it can make good an earlier write that failed.
bool PlayerPrefs::Save() {
    std::lock_guard lock(State().mutex);
    return Write();
}

void PlayerPrefs::SetFilePath(std::string path) {
    std::lock_guard lock(State().mutex);
    State().path = std::move(path);
    State().values.reset();
}

std::string PlayerPrefs::filePath() {
    std::lock_guard lock(State().mutex);
    if (State().path.empty()) State().path = DefaultPath();
    return State().path;
}

void PlayerPrefs::ReloadFromDisk() {
    std::lock_guard lock(State().mutex);
    State().values.reset();
}

namespace Detail {
void ResetPlayerPrefsCache() {
    PlayerPrefs::ReloadFromDisk();
}
}  // namespace Detail

}  // namespace Engine
