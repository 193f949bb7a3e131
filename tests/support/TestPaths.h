#pragma once

#include <string>

namespace PawmarkTest {

// Where a test finds the programs and the shipped resources, the same way whether CTest started it
// (which sets PAWMARK_BINARY_DIR and PAWMARK_RESOURCE_ROOT) or a person ran the test binary by hand.
class TestPaths {
public:
    // The folder of the built programs: $PAWMARK_BINARY_DIR, else the build tree's bin/.
    static std::string BinaryDir();
    // The path of one built program.
    static std::string Program(const std::string& name);
    // The source tree: $PAWMARK_SOURCE_DIR, else the one this build was made from.
    static std::string SourceDir();
    // The shipped resource root, found as the programs find it (InstallPaths), else the source tree's.
    static std::string ResourceRoot();
};

}  // namespace PawmarkTest
