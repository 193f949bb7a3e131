#pragma once

#include <array>
#include <cstdint>

#include "game/common/EnumEntry.h"

namespace Pawmark::Common {

// The grade of a cat; the string value of each member is its letter, from which screens build grade
// icon names such as "Icn_Class_S".
enum class Grade : int32_t {
    D = 1,
    C = 2,
    B = 3,
    A = 4,
    S = 5,
};

template <>
struct EnumTraits<Grade> {
    static constexpr auto entries = std::to_array<EnumEntry<Grade>>({
        {Grade::D, "D", "D"},
        {Grade::C, "C", "C"},
        {Grade::B, "B", "B"},
        {Grade::A, "A", "A"},
        {Grade::S, "S", "S"},
    });
};

}  // namespace Pawmark::Common
