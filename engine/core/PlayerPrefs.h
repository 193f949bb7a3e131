#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Integer preferences in one JSON file ("prefs.json" in $XDG_CONFIG_HOME/pawmark, else
// ~/.config/pawmark). Every change is written through at once, atomically, so nothing is lost when
// the program stops; Save() writes again and reports success. An unreadable file is logged and read
// as empty.
class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // False (the file left as it was) when the write failed.
    static bool Save();

    static void SetFilePath(std::string path);
    static std::string filePath();
    // Forgets the values read so far; the file is read again on next use.
    static void ReloadFromDisk();
};

}  // namespace Engine
