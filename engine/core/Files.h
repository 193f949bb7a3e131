#pragma once

#include <sys/types.h>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Small file helpers with the engine's safety rules: writes go to a temporary file in the same
// folder that is synced and renamed over the target, so a failed write leaves the old file (or no
// file) and never a half-written one.
class Files {
public:
    static std::optional<std::string> ReadAll(const std::string& path);
    // Writes `data` with the given permission bits; false (and a log line) on any failure.
    static bool WriteAtomic(const std::string& path, std::string_view data, mode_t mode = 0600);
    // Creates the folder and its missing parents; the last one gets `mode`. An existing last folder
    // of this user that allows more is narrowed to `mode` (a shared or sticky one only logged).
    // False on failure.
    static bool CreateDirectories(const std::string& path, mode_t mode = 0700);
    static bool Exists(const std::string& path);
    static bool IsDirectory(const std::string& path);
    static bool Remove(const std::string& path);
    // The folder of the running executable ("" when unknown).
    static std::string ExecutableDirectory();
};

}  // namespace Engine
