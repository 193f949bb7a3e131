/*
 * Passes its calls straight on to Utils::EnumUtil, so callers in the Helper namespace get the same
 * member tables and the same failure results.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/helper/EnumUtil.h"

namespace Pawmark::Helper {

// The enumeration helpers under their Helper name; see Pawmark::Utils::EnumUtil for the rules.
class EnumHelper {
public:
    template <class T>
    static std::optional<std::string> GetEnumSringValue(T value) {
        return Utils::EnumUtil::GetEnumSringValue(value);
    }
    // T must be named by the caller here and in ConvertEnum, because no argument has the
    // enumeration's type to deduce it from.
    template <class T>
    static std::optional<T> ParseEnum(std::string_view enumString, bool ignoreCase = false) {
        return Utils::EnumUtil::ParseEnum<T>(enumString, ignoreCase);
    }
    template <class T>
    static std::optional<T> ConvertEnum(int64_t value) {
        return Utils::EnumUtil::ConvertEnum<T>(value);
    }
    template <class T>
    static std::string_view GetEnumName(T value) {
        return Utils::EnumUtil::GetEnumName(value);
    }
};

}  // namespace Pawmark::Helper
