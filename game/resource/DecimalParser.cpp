/*
 * Turns text into a 32-bit integer by trimming blanks, taking at most one sign and adding up the
 * digits in 64 bits. The caller's value is written only once the whole text has passed.
 */
#include "game/resource/DecimalParser.h"

#include <limits>

namespace Pawmark::Resource {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::string_view DecimalParser::Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool DecimalParser::TryParseInt32(std::string_view text, int32_t& value) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    // The magnitude may reach 2^31 so that INT32_MIN itself is accepted.
    int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        magnitude = magnitude * 10 + (c - '0');
        // Checking after each digit keeps the magnitude at 2^31 or less before the next
        // multiplication, so the 64-bit sum cannot overflow however long the text is.
        if (magnitude > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) return false;
    }
    int64_t signedValue = negative ? -magnitude : magnitude;
    // The loop lets 2147483648 through for the sake of -2147483648; without a minus sign it is
    // refused here.
    if (signedValue > std::numeric_limits<int32_t>::max() ||
        signedValue < std::numeric_limits<int32_t>::min()) {
        return false;
    }
    value = static_cast<int32_t>(signedValue);
    return true;
}

}  // namespace Pawmark::Resource
