#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Pawmark::Helper {

// Number formatting, shortening and validation of UTF-8 texts. Lengths are counted in UTF-16 code
// units (a character outside the Basic Multilingual Plane counts 2), the unit user-id limits and
// shortened names are measured in.
class StringHelper {
public:
    // Digit groups of three separated by ",": 0 -> "0", 1234567 -> "1,234,567".
    static std::string ConvertFormatWithCommas(uint64_t number);

    // The first `size` characters followed by "..." (callers pass texts longer than `size`; a shorter
    // text is kept whole, still followed by "..."). A character is never cut in half: when the cut
    // would fall inside a surrogate pair the whole pair is left out.
    static std::string ConvertEllipsisString(std::string_view text, int32_t size);

    // The whole text consists of ASCII digits (the empty text qualifies).
    static bool CheckStringNumber(std::string_view text);
    // The whole text consists of ASCII letters and digits (the empty text qualifies).
    static bool CheckStringEnglishNumber(std::string_view text);

    // minLength <= length <= maxLength, in UTF-16 code units.
    static bool CheckStringLength(std::string_view text, int32_t minLength, int32_t maxLength);
    static bool CheckStringMinumumLength(std::string_view text, int32_t length);
    static bool CheckStringMaximumLength(std::string_view text, int32_t length);

    // Length in UTF-16 code units; a byte that does not start a valid UTF-8 sequence counts as one unit.
    static size_t Utf16Length(std::string_view text);
};

}  // namespace Pawmark::Helper
