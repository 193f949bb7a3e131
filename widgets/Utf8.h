#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Widgets {

// UTF-8 helpers for labels and input fields. Malformed bytes decode as U+FFFD one byte at a time,
// so a broken text never stops a label from measuring or an input from editing.
class Utf8 {
public:
    static std::vector<char32_t> Decode(std::string_view text);
    static std::string Encode(const std::vector<char32_t>& codepoints);
    static void Append(std::string& out, char32_t codepoint);
    // Number of characters (code points).
    static size_t Length(std::string_view text);
    // The first `count` characters.
    static std::string Left(std::string_view text, size_t count);
    // The text without its last character.
    static std::string DropLast(std::string_view text);
};

}  // namespace Widgets
