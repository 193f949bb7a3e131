/*
 * Joins a program's name to the version macro fixed at compile time.
 */
#include "engine/base/BuildInfo.h"

namespace Engine {

const char* BuildInfo::Version() {
    return PAWMARK_VERSION;
}

std::string BuildInfo::VersionLine(const std::string& program) {
    return program + " " + Version();
}

}  // namespace Engine
