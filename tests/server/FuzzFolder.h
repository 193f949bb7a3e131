#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace PawmarkServerTest {

// An empty folder of this process for a fuzz target's database, in memory where there is a memory
// file system (every input writes to it), removed when the process ends.
inline std::filesystem::path FuzzFolder(const std::string& name) {
    const std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    static std::filesystem::path folder;
    folder = base / ("pawmark-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::atexit([] { std::filesystem::remove_all(folder); });
    return folder;
}

}  // namespace PawmarkServerTest
