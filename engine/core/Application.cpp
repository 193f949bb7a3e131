/*
 * Holds the process-wide application state (data folder, run flag, quit callback, language
 * override, platform) in one object guarded by one mutex. Links and clipboard calls are forwarded
 * to the installed platform, while the data path and language fall back to environment variables
 * when nothing was set. Callbacks and platform calls run after the mutex is released.
 */
#include "engine/core/Application.h"

#include <cstdlib>
#include <mutex>
#include <optional>

#include "engine/base/Debug.h"
#include "engine/core/Files.h"
#include "engine/core/NullPlatform.h"
#include "engine/core/PlayerPrefs.h"

namespace Engine {

namespace {

struct AppState {
    std::mutex mutex;
    std::string dataPath;
    bool dataPathReady = false;
    bool running = true;
    std::function<void()> onQuit;
    std::optional<SystemLanguage> languageOverride;
    std::shared_ptr<Platform> platform = std::make_shared<NullPlatform>();
};

// Allocated once and never destroyed, so calls made while other statics are being torn down at
// exit still find live state.
AppState& State() {
    static AppState* s = new AppState();
    return *s;
}

// An empty variable counts as unset. The last fallback is relative to the working directory.
std::string DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/pawmark";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/pawmark";
    return "pawmark-data";
}

// Cuts the locale at the first separator, so "ko_KR.UTF-8" becomes "ko"; a bare "ko" has no
// separator and is used whole. The match is case-sensitive.
SystemLanguage LanguageFromLocale(std::string_view locale) {
    std::string_view code = locale.substr(0, locale.find_first_of("_.@-"));
    if (code == "ko") return SystemLanguage::Korean;
    if (code == "en") return SystemLanguage::English;
    if (code == "ja") return SystemLanguage::Japanese;
    if (code == "zh") return SystemLanguage::Chinese;
    if (code == "fr") return SystemLanguage::French;
    if (code == "de") return SystemLanguage::German;
    if (code == "es") return SystemLanguage::Spanish;
    return SystemLanguage::Unknown;
}

}  // namespace

std::string Application::persistentDataPath() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.dataPath.empty()) s.dataPath = DefaultDataPath();
    // A failed creation leaves the flag false, so the next call tries again; the path is returned
    // either way.
    if (!s.dataPathReady) s.dataPathReady = Files::CreateDirectories(s.dataPath, 0700);
    return s.dataPath;
}

// Trailing slashes are dropped, but a lone "/" is kept. An empty path brings the default back on
// the next read, and clearing the ready flag makes that read create the new folder.
void Application::SetPersistentDataPath(std::string path) {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    s.dataPath = std::move(path);
    s.dataPathReady = false;
}

void Application::Quit() {
    std::function<void()> callback;
    {
        AppState& s = State();
        std::lock_guard lock(s.mutex);
        // A repeated Quit does nothing until SetRunning(true), so saving and the callback happen
        // once per run.
        if (!s.running) return;
        s.running = false;
        // Copied so that it can run after the lock is released. The mutex is not recursive, and a
        // callback that asks isRunning() would otherwise deadlock.
        callback = s.onQuit;
    }
    PlayerPrefs::Save();
    if (callback) callback();
}

bool Application::isRunning() {
    std::lock_guard lock(State().mutex);
    return State().running;
}

void Application::SetRunning(bool running) {
    std::lock_guard lock(State().mutex);
    State().running = running;
}

void Application::SetQuitCallback(std::function<void()> callback) {
    std::lock_guard lock(State().mutex);
    State().onQuit = std::move(callback);
}

SystemLanguage Application::systemLanguage() {
    {
        std::lock_guard lock(State().mutex);
        if (State().languageOverride) return *State().languageOverride;
    }
    // The usual precedence of the locale variables; "C" and "POSIX" say nothing about a language.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string_view v(value);
        if (v == "C" || v == "POSIX" || v.starts_with("C.")) continue;
        // The first usable variable decides, even for a language not in the table: LC_ALL=pt_BR
        // with LANG=ko_KR gives Unknown, whereas LC_ALL=C is skipped and gives Korean.
        return LanguageFromLocale(v);
    }
    return SystemLanguage::Unknown;
}

void Application::SetSystemLanguage(SystemLanguage language) {
    std::lock_guard lock(State().mutex);
    State().languageOverride = language;
}

void Application::ClearSystemLanguageOverride() {
    std::lock_guard lock(State().mutex);
    State().languageOverride.reset();
}

bool Application::OpenURL(const std::string& url) {
    // Only web pages and mail links leave the game; anything else could start other programs.
    std::string_view u(url);
    bool allowed = u.starts_with("https://") || u.starts_with("http://") || u.starts_with("mailto:");
    // A line break anywhere refuses the link even when its prefix is allowed.
    if (!allowed || url.find_first_of("\r\n") != std::string::npos) {
        Debug::LogError("OpenURL: refused a link that is not http, https or mailto");
        return false;
    }
    return platform().OpenURL(url);
}
void Application::SetClipboard(const std::string& text) {
    platform().SetClipboard(text);
}
std::string Application::GetClipboard() {
    return platform().GetClipboard();
}

// The lock covers only the lookup; calls on the returned platform run without it.
Platform& Application::platform() {
    std::lock_guard lock(State().mutex);
    return *State().platform;
}

void Application::SetPlatform(std::shared_ptr<Platform> platform) {
    std::lock_guard lock(State().mutex);
    State().platform = platform ? std::move(platform) : std::make_shared<NullPlatform>();
}

}  // namespace Engine
