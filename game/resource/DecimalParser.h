#pragma once

#include <cstdint>
#include <string_view>

namespace Pawmark::Resource {

// Reads decimal integers the way the tables and gene texts write them: blanks around the number and
// one leading "+" or "-" are allowed, anything else (an empty text, a fraction, letters, a value out of
// range) is refused.
class DecimalParser {
public:
    static bool TryParseInt32(std::string_view text, int32_t& value);
    // Removes blanks (space, tab, line breaks) at both ends.
    static std::string_view Trim(std::string_view text);
};

}  // namespace Pawmark::Resource
