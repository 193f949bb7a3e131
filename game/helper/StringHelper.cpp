/*
 * Formats numbers, shortens texts and checks their content and length. The length functions and
 * the shortening walk UTF-8 text through NextChar, which reports for each character both the bytes
 * to skip and the UTF-16 units to count. The ASCII checks look at single bytes, so a byte of a
 * multi-byte character fails them.
 */
#include "game/helper/StringHelper.h"

namespace Pawmark::Helper {

namespace {

struct Utf8Char {
    size_t bytes;  // bytes the character occupies in the text
    size_t units;  // UTF-16 code units it takes
};

// Decodes the character starting at text[pos]. Malformed or truncated sequences take one byte and one
// unit, as a replacement character would.
Utf8Char NextChar(std::string_view text, size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    size_t length = 0;
    uint32_t minimum = 0;
    if (lead < 0x80) return {1, 1};
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
    } else {
        return {1, 1};
    }
    // Checked before the loop, so that text[pos + i] stays inside the view when the text ends in
    // mid-character.
    if (pos + length > text.size()) return {1, 1};
    // Keeps the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for three and
    // 0x07 for four.
    uint32_t codePoint = lead & (0xFF >> (length + 1));
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return {1, 1};
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Refuses overlong forms (C0 80 would decode to 0, below the minimum 0x80), values past the
    // Unicode range and surrogates, which are not valid in UTF-8.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return {1, 1};
    return {length, codePoint >= 0x10000 ? 2u : 1u};
}

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string StringHelper::ConvertFormatWithCommas(uint64_t number) {
    const std::string digits = std::to_string(number);
    std::string result;
    result.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits left form whole groups of three: in 1234567 before
        // index 1 (six left) and index 4 (three left). Index 0 is excluded so that 123 gets no
        // leading comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) result.push_back(',');
        result.push_back(digits[i]);
    }
    return result;
}

std::string StringHelper::ConvertEllipsisString(std::string_view text, int32_t size) {
    const size_t limit = size > 0 ? static_cast<size_t>(size) : 0;
    size_t units = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const Utf8Char next = NextChar(text, pos);
        // Stops before a character that would exceed the limit: with limit 3, two letters and an
        // emoji keep just the letters, since 2 + 2 > 3.
        if (units + next.units > limit) break;
        units += next.units;
        pos += next.bytes;
    }
    std::string result(text.substr(0, pos));
    result += "...";
    return result;
}

bool StringHelper::CheckStringNumber(std::string_view text) {
    for (char c : text) {
        if (!IsAsciiDigit(c)) return false;
    }
    return true;
}

bool StringHelper::CheckStringEnglishNumber(std::string_view text) {
    for (char c : text) {
        if (!IsAsciiDigit(c) && !IsAsciiLetter(c)) return false;
    }
    return true;
}

bool StringHelper::CheckStringLength(std::string_view text, int32_t minLength, int32_t maxLength) {
    return CheckStringMinumumLength(text, minLength) && CheckStringMaximumLength(text, maxLength);
}

bool StringHelper::CheckStringMinumumLength(std::string_view text, int32_t length) {
    // Zero and negative minimums are met by every text; testing them first keeps a negative number
    // from becoming a huge size_t.
    return length <= 0 || Utf16Length(text) >= static_cast<size_t>(length);
}

bool StringHelper::CheckStringMaximumLength(std::string_view text, int32_t length) {
    // A negative maximum fails even for the empty text.
    return length >= 0 && Utf16Length(text) <= static_cast<size_t>(length);
}

size_t StringHelper::Utf16Length(std::string_view text) {
    size_t units = 0;
    for (size_t pos = 0; pos < text.size();) {
        const Utf8Char next = NextChar(text, pos);
        units += next.units;
        pos += next.bytes;
    }
    return units;
}

}  // namespace Pawmark::Helper
