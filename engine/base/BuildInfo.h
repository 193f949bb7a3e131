#pragma once

#include <string>

namespace Engine {

// The project's version, for every program's --version.
class BuildInfo {
public:
    static const char* Version();
    // "<program> <version>", the line --version prints.
    static std::string VersionLine(const std::string& program);
};

}  // namespace Engine
