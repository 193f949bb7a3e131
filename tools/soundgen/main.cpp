// pawmark-soundgen [resource root] [--only <resource path>]
// Synthesises every clip of the sound catalogue and writes it as <root>/<resource path>.ogg.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/soundgen/ClipCatalogue.h"
#include "tools/soundgen/OggVorbisWriter.h"

int main(int argc, char** argv) {
    std::string root = PAWMARK_SOURCE_RESOURCE_ROOT;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            only = argv[++i];
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("usage: %s [resource root] [--only Sound/...]\n", argv[0]);
            return 0;
        } else {
            root = argv[i];
        }
    }

    int failures = 0;
    int written = 0;
    for (const auto& clip : SoundGen::ClipCatalogue::All()) {
        if (!only.empty() && clip.resourcePath != only) continue;
        const std::filesystem::path file = std::filesystem::path(root) / (clip.resourcePath + ".ogg");
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        const SoundGen::SoundBuffer buffer = clip.make();
        std::string error;
        // Music gets a little more room than the short effects.
        const float quality = clip.music ? 0.2f : 0.3f;
        if (!SoundGen::OggVorbisWriter::Write(buffer, file.string(), quality, error)) {
            std::fprintf(stderr, "soundgen: %s: %s\n", clip.resourcePath.c_str(), error.c_str());
            ++failures;
            continue;
        }
        ++written;
        std::printf("%-20s %6.2f s %8ju bytes\n", clip.resourcePath.c_str(), buffer.seconds(),
                    static_cast<uintmax_t>(std::filesystem::file_size(file)));
    }
    if (!only.empty() && written == 0 && failures == 0) {
        std::fprintf(stderr, "soundgen: no clip %s in the catalogue\n", only.c_str());
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
