#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Finds the font file for a font name as labels carry it ("Fonts/NanumGothic", "NanumGothic Bold",
// "NanumSquareRound"): a font file of that resource path under the resource root first, then the
// system's face of that family and weight through fontconfig, then the fixed install folder of
// Debian's fonts-nanum. Font files are never copied into the project.
class FontLocator {
public:
    // The face a name stands for.
    struct Face {
        std::string family;  // fontconfig family, e.g. "NanumSquareRound"
        bool bold = false;
        std::string fileName;  // the file in the fonts-nanum folder
    };

    // The face a name stands for; `known` tells whether the name was one of the known faces (an
    // unknown name stands for NanumGothic).
    static Face FaceFor(std::string_view font, bool* known = nullptr);
    // The file of a face on this system, or "" when it is not installed.
    static std::string FindFile(const Face& face);
    // A font file under the resource root at that resource path, or "".
    static std::string FindResourceFile(std::string_view font);

    static constexpr const char* kNanumFolder = "/usr/share/fonts/truetype/nanum/";
};

}  // namespace Engine
