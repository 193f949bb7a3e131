#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Platform.h"
#include "engine/core/SystemLanguage.h"

namespace Engine {

class Application {
public:
    // The private data folder, created with mode 0700 on first use. Default:
    // $XDG_DATA_HOME/pawmark, else ~/.local/share/pawmark.
    static std::string persistentDataPath();
    static void SetPersistentDataPath(std::string path);

    // Ends the frame loop: isRunning() turns false (the executable stops after the current frame),
    // preferences are saved and the quit callback (if any) runs.
    static void Quit();
    static bool isRunning();
    static void SetRunning(bool running);
    static void SetQuitCallback(std::function<void()> callback);

    // From LC_ALL, LC_MESSAGES or LANG ("ko_KR.UTF-8" is Korean); SetSystemLanguage overrides.
    static SystemLanguage systemLanguage();
    static void SetSystemLanguage(SystemLanguage language);
    static void ClearSystemLanguageOverride();

    static bool OpenURL(const std::string& url);
    static void SetClipboard(const std::string& text);
    static std::string GetClipboard();

    // The device services; a NullPlatform until a backend installs one (null restores it).
    static Platform& platform();
    static void SetPlatform(std::shared_ptr<Platform> platform);
};

}  // namespace Engine
