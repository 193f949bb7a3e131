#pragma once

#include <cstdint>
#include <string_view>

namespace Pawmark::Common {

// Fixed values shared by the whole client: account limits, stored file names and preference keys.
class BasicConstants {
public:
    static constexpr int32_t USER_ID_MIN_LENGTH = 4;
    static constexpr int32_t USER_ID_MAX_LENGTH = 10;

    static constexpr std::string_view SPLASH_FILE_NAME = "CI.mp4";
    // The two account files are base name + "." + FILE_EXTENSION in the documents directory.
    static constexpr std::string_view USER_ID_FILE_NAME = "user-id";
    static constexpr std::string_view PRIVATE_KEY_FILE_NAME = "tabby-vale";
    static constexpr std::string_view FILE_EXTENSION = "dat";

    // Integer preferences; "tutorial_" + a TutorialType value marks a tutorial page as shown.
    static constexpr std::string_view PREF_KEY_LANGUAGE = "language";
    static constexpr std::string_view PREF_KEY_EFFECT_SOUND = "effect_sound";
    static constexpr std::string_view PREF_KEY_BGM_SOUND = "bgm_sound";
    static constexpr std::string_view PREF_KEY_PUSH = "push";
    static constexpr std::string_view PREF_KEY_TUTORIAL = "tutorial";
    static constexpr std::string_view PREF_KEY_AGREE_TERM = "agree_term";

    // Feeding results are clamped to this satiety.
    static constexpr int32_t CAT_SATIETY_MAX = 24;
    // Key of the free (timer) box in the shop box table.
    static constexpr int32_t FREE_BOX_INDEX = 2;
};

}  // namespace Pawmark::Common
