#pragma once

#include <string>
#include <vector>

namespace Engine {

// Where a program's files are, found from the program's own location so that an installed copy, a
// build tree and a moved install all find their resources without being told. Engine-free: the
// client, the bot, the tools and the server all use it.
//
// Installed layout (any prefix):   <prefix>/bin/<program>   <prefix>/share/pawmark/Resources
// Build tree:                      <build>/bin/<program>    <source>/assets/Resources, found when the
//                                  build tree lies inside the source tree (up to four folders up)
class InstallPaths {
public:
    // The folder of the running executable (from /proc/self/exe); empty when it cannot be read.
    static std::string ExecutableDirectory();

    // The resource root to use when none was set: $PAWMARK_RESOURCE_ROOT, else the first existing of
    // the candidates beside `executableDirectory`, else `fallback` (the source tree it was built from).
    static std::string ResourceRoot(const std::string& executableDirectory, const std::string& fallback);
    // The same for the running executable.
    static std::string ResourceRoot(const std::string& fallback);

    // The folders ResourceRoot looks at, in order, for an executable in `executableDirectory`.
    static std::vector<std::string> ResourceRootCandidates(const std::string& executableDirectory);
};

}  // namespace Engine
