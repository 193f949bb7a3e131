#pragma once

#include <array>
#include <cstdint>

#include "game/common/EnumEntry.h"

namespace Pawmark::Common {

// The tutorial pages; the value is part of the preference key "tutorial_" + value.
enum class TutorialType : int32_t {
    PETSHOP = 1,
    CARE = 2,
    CROSS_BREED = 3,
    MAIL = 4,
    CAT_LIST = 5,
    CAT_DETAIL_INFO = 6,
};

template <>
struct EnumTraits<TutorialType> {
    static constexpr auto entries = std::to_array<EnumEntry<TutorialType>>({
        {TutorialType::PETSHOP, "PETSHOP", ""},
        {TutorialType::CARE, "CARE", ""},
        {TutorialType::CROSS_BREED, "CROSS_BREED", ""},
        {TutorialType::MAIL, "MAIL", ""},
        {TutorialType::CAT_LIST, "CAT_LIST", ""},
        {TutorialType::CAT_DETAIL_INFO, "CAT_DETAIL_INFO", ""},
    });
};

}  // namespace Pawmark::Common
