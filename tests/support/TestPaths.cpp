/*
 * Resolves the folders and files the tests need afresh on each call, with a non-empty environment
 * variable taking precedence over the path compiled in through a macro.
 */
#include "tests/support/TestPaths.h"

#include <cstdlib>

#include "engine/base/InstallPaths.h"

namespace PawmarkTest {

std::string TestPaths::BinaryDir() {
    // An empty variable counts as unset, otherwise Program would return "/" plus the name.
    if (const char* dir = std::getenv("PAWMARK_BINARY_DIR"); dir != nullptr && *dir != '\0') return dir;
    return PAWMARK_TEST_BUILD_BIN_DIR;
}

std::string TestPaths::Program(const std::string& name) {
    return BinaryDir() + "/" + name;
}

std::string TestPaths::SourceDir() {
    if (const char* dir = std::getenv("PAWMARK_SOURCE_DIR"); dir != nullptr && *dir != '\0') return dir;
    return PAWMARK_TEST_SOURCE_DIR;
}

std::string TestPaths::ResourceRoot() {
    return Engine::InstallPaths::ResourceRoot(PAWMARK_TEST_SOURCE_RESOURCE_ROOT);
}

}  // namespace PawmarkTest
