/*
 * Turns a font name into the path of a font file. FaceFor normalises the name and looks it up in a
 * fixed table; FindFile takes the resulting face, asks fontconfig for it and falls back to a fixed
 * folder; FindResourceFile instead works on the raw name and looks under the resource root. The
 * caller chooses the order of these lookups. The shared state is one fontconfig configuration,
 * loaded on first use and guarded by a mutex.
 */
#include "engine/text/ft/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <mutex>

#include "engine/core/Resources.h"

namespace Engine {

namespace {

// Lower case without spaces, dashes and underscores, so "NanumGothic Bold" = "nanumgothicbold".
std::string Normalise(std::string_view name) {
    // Only the part after the last slash counts, so "Fonts/NanumGothic" and "NanumGothic" give the
    // same key.
    const size_t slash = name.find_last_of('/');
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    std::string out;
    for (char c : name) {
        if (c == ' ' || c == '-' || c == '_') continue;
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which bytes of UTF-8 names can be where char is signed.
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

struct KnownFace {
    const char* name;
    const char* family;
    bool bold;
    const char* file;
};

// The first column must already be in the form Normalise returns, because FaceFor compares it as
// it stands: "NanumSquareRound Bold" is found as "nanumsquareroundbold".
constexpr std::array<KnownFace, 10> kKnownFaces{{
    {"nanumgothic", "NanumGothic", false, "NanumGothic.ttf"},
    {"nanumgothicregular", "NanumGothic", false, "NanumGothic.ttf"},
    {"nanumgothicbold", "NanumGothic", true, "NanumGothicBold.ttf"},
    {"nanumgothicb", "NanumGothic", true, "NanumGothicBold.ttf"},
    {"nanumsquareround", "NanumSquareRound", false, "NanumSquareRoundR.ttf"},
    {"nanumsquareroundr", "NanumSquareRound", false, "NanumSquareRoundR.ttf"},
    {"nanumsquareroundregular", "NanumSquareRound", false, "NanumSquareRoundR.ttf"},
    {"nanumsquareroundbold", "NanumSquareRound", true, "NanumSquareRoundB.ttf"},
    {"nanumsquareroundb", "NanumSquareRound", true, "NanumSquareRoundB.ttf"},
    {"nanumsquareroundbolds", "NanumSquareRound", true, "NanumSquareRoundB.ttf"},
}};

bool SameFamily(std::string_view a, std::string_view b) {
    return Normalise(a) == Normalise(b);
}

// fontconfig's match for a family and weight; "" when the best match is another family (fontconfig
// always answers with something).
// A configuration of our own rather than fontconfig's global one, so that it is freed at exit.
struct FontconfigConfig {
    FcConfig* config = FcInitLoadConfigAndFonts();
    ~FontconfigConfig() {
        if (config) FcConfigDestroy(config);
    }
};

std::string MatchWithFontconfig(const FontLocator::Face& face) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    // Built under the lock on the first call, so fonts are loaded once and later calls reuse the
    // configuration.
    static FontconfigConfig holder;
    FcConfig* config = holder.config;
    if (!config) return "";
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return "";
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, face.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    // FcFontMatch expects both substitutions to have been applied to the pattern first.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return "";
    std::string file;
    FcChar8* family = nullptr;
    FcChar8* path = nullptr;
    int weight = 0;
    const bool sameFamily = FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                            SameFamily(reinterpret_cast<const char*>(family), face.family);
    // Weights are split in two at demibold, so a medium face passes as regular and an extra bold
    // one as bold.
    const bool sameWeight = FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                            (weight >= FC_WEIGHT_DEMIBOLD) == face.bold;
    if (sameFamily && sameWeight && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    // The family and path strings belong to the match, so the path has to be copied into the
    // result before this.
    FcPatternDestroy(match);
    return file;
}

}  // namespace

FontLocator::Face FontLocator::FaceFor(std::string_view font, bool* known) {
    const std::string key = Normalise(font);
    for (const KnownFace& f : kKnownFaces) {
        if (key != f.name) continue;
        if (known) *known = true;
        return {f.family, f.bold, f.file};
    }
    if (known) *known = false;
    return {"NanumGothic", false, "NanumGothic.ttf"};
}

std::string FontLocator::FindFile(const Face& face) {
    std::string file = MatchWithFontconfig(face);
    if (!file.empty()) return file;
    std::error_code error;
    const std::string fixed = std::string(kNanumFolder) + face.fileName;
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    return std::filesystem::is_regular_file(fixed, error) ? fixed : "";
}

std::string FontLocator::FindResourceFile(std::string_view font) {
    if (font.empty() || !Resources::IsSafePath(font)) return "";
    return Resources::ResolvePath(font, {".ttf", ".otf"});
}

}  // namespace Engine
