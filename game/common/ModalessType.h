#pragma once

#include <array>
#include <cstdint>

#include "game/common/EnumEntry.h"

namespace Pawmark::Common {

// Kind of modeless popup: BASIC shows a given text, QUIT is the notice after the first press of the
// back key.
enum class ModalessType : int32_t {
    BASIC = 0,
    QUIT = 1,
};

template <>
struct EnumTraits<ModalessType> {
    static constexpr auto entries = std::to_array<EnumEntry<ModalessType>>({
        {ModalessType::BASIC, "BASIC", ""},
        {ModalessType::QUIT, "QUIT", ""},
    });
};

}  // namespace Pawmark::Common
