// pawmark-soundgen [resource root] [--only <resource path>]
// Synthesises every clip of the sound catalogue and writes it as <root>/<resource path>.ogg.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/base/BuildInfo.h"
#include "tools/soundgen/ClipCatalogue.h"
#include "tools/soundgen/OggVorbisWriter.h"

namespace {

// Returns the exit code for a bad command line, so callers can report and leave in one statement.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "pawmark-soundgen: %s\nusage: pawmark-soundgen [resource root] [--only Sound/...]\n",
                 message.c_str());
    return 2;
}

}  // namespace

// Checks the whole command line and the root folder before any clip is made. Exit codes are 0 for
// success, 1 for a failed or unknown clip and 2 for wrong usage.
int main(int argc, char** argv) {
    std::string root = PAWMARK_SOURCE_RESOURCE_ROOT;
    std::string only;
    bool rootGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--only") {
            // An empty path is refused because an empty filter means every clip. The count is
            // tested first, so the next argument is read only if there is one.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') return UsageError("--only needs a resource path");
            // Steps over the value, so it is not read again as the resource root.
            only = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            std::printf("usage: %s [resource root] [--only Sound/...]\n", argv[0]);
            return 0;
        } else if (arg == "--version") {
            std::printf("%s\n", Engine::BuildInfo::VersionLine("pawmark-soundgen").c_str());
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            // A mistyped flag must not become the output folder.
            return UsageError("unknown flag \"" + arg + "\"");
        } else if (rootGiven) {
            return UsageError("one resource root only (got \"" + root + "\" and \"" + arg + "\")");
        } else if (arg.empty()) {
            return UsageError("the resource root is an empty text");
        } else {
            root = arg;
            rootGiven = true;
        }
    }
    // The root itself must exist, so a mistyped path does not grow a new tree; folders below it
    // are created as needed.
    if (!std::filesystem::is_directory(root)) {
        return UsageError("the resource root " + root + " is not a folder");
    }

    int failures = 0;
    int written = 0;
    for (const auto& clip : SoundGen::ClipCatalogue::All()) {
        // The match is exact and without the .ogg ending. Skipped clips are not synthesised, since
        // make runs further down.
        if (!only.empty() && clip.resourcePath != only) continue;
        const std::filesystem::path file = std::filesystem::path(root) / (clip.resourcePath + ".ogg");
        std::error_code ec;
        // An error here is not reported on its own; Write then fails to create its temporary file
        // and names it.
        std::filesystem::create_directories(file.parent_path(), ec);
        const SoundGen::SoundBuffer buffer = clip.make();
        std::string error;
        // Music gets a little more room than the short effects.
        const float quality = clip.music ? 0.2f : 0.3f;
        if (!SoundGen::OggVorbisWriter::Write(buffer, file.string(), quality, error)) {
            std::fprintf(stderr, "soundgen: %s: %s\n", clip.resourcePath.c_str(), error.c_str());
            ++failures;
            // One failed clip does not stop the others, but the exit code will still be 1.
            continue;
        }
        ++written;
        std::printf("%-20s %6.2f s %8ju bytes\n", clip.resourcePath.c_str(), buffer.seconds(),
                    static_cast<uintmax_t>(std::filesystem::file_size(file)));
    }
    // Nothing written and nothing failed means the filter matched no clip; one that matched but
    // failed has already been reported.
    if (!only.empty() && written == 0 && failures == 0) {
        std::fprintf(stderr, "soundgen: no clip %s in the catalogue\n", only.c_str());
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
