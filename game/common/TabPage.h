/*
 * Numbers the tabs from 1 to 4 and pairs each with its name; 0 is no member, so a zero-initialised
 * TabPage matches no entry.
 */
#pragma once

#include <array>
#include <cstdint>

#include "game/common/EnumEntry.h"

namespace Pawmark::Common {

// The main tabs.
enum class TabPage : int32_t {
    PETSHOP = 1,
    MAIN = 2,
    CROSSBREED = 3,
    MAIL = 4,
};

template <>
struct EnumTraits<TabPage> {
    static constexpr auto entries = std::to_array<EnumEntry<TabPage>>({
        {TabPage::PETSHOP, "PETSHOP", ""},
        {TabPage::MAIN, "MAIN", ""},
        {TabPage::CROSSBREED, "CROSSBREED", ""},
        {TabPage::MAIL, "MAIL", ""},
    });
};

}  // namespace Pawmark::Common
