#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/common/EnumEntry.h"

namespace Pawmark::Utils {

// Conversions between enumeration members, their names and their numbers, for every enumeration
// with a Pawmark::Common::EnumTraits member table. Failures give nothing instead of throwing.
class EnumUtil {
public:
    // The member named enumString (surrounding blanks ignored, names compared in ASCII case when
    // ignoreCase). A decimal number text names the member with that number. Nothing when no member fits.
    template <class T>
    static std::optional<T> ParseEnum(std::string_view enumString, bool ignoreCase = false) {
        const std::string_view text = Trim(enumString);
        if (text.empty()) return std::nullopt;
        for (const auto& entry : Common::EnumTraits<T>::entries) {
            if (ignoreCase ? EqualsIgnoreCase(entry.name, text) : entry.name == text) return entry.value;
        }
        int64_t number = 0;
        const char* begin = text.data();
        const char* end = text.data() + text.size();
        if (*begin == '+') ++begin;
        const auto result = std::from_chars(begin, end, number);
        if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
        return ConvertEnum<T>(number);
    }

    // The member with that number; nothing when no member has it.
    template <class T>
    static std::optional<T> ConvertEnum(int64_t value) {
        for (const auto& entry : Common::EnumTraits<T>::entries) {
            if (static_cast<int64_t>(entry.value) == value) return entry.value;
        }
        return std::nullopt;
    }

    // The text attached to the member (URL path, grade letter); nothing when it carries none or the
    // value is not a member.
    template <class T>
    static std::optional<std::string> GetEnumSringValue(T value) {
        for (const auto& entry : Common::EnumTraits<T>::entries) {
            if (entry.value == value) {
                if (entry.stringValue.empty()) return std::nullopt;
                return std::string(entry.stringValue);
            }
        }
        return std::nullopt;
    }

    // The member's name as written in code; empty when the value is not a member.
    template <class T>
    static std::string_view GetEnumName(T value) {
        for (const auto& entry : Common::EnumTraits<T>::entries) {
            if (entry.value == value) return entry.name;
        }
        return {};
    }

    template <class T>
    static bool IsDefined(T value) {
        return !GetEnumName(value).empty();
    }

    // The member's number.
    template <class T>
    static constexpr std::underlying_type_t<T> ToValue(T value) {
        return static_cast<std::underlying_type_t<T>>(value);
    }

private:
    static std::string_view Trim(std::string_view text) {
        const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
        while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
        while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
        return text;
    }
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        const auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        for (size_t i = 0; i < a.size(); ++i) {
            if (lower(a[i]) != lower(b[i])) return false;
        }
        return true;
    }
};

}  // namespace Pawmark::Utils
