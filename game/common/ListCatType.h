#pragma once

#include <array>
#include <cstdint>

#include "game/common/EnumEntry.h"

namespace Pawmark::Common {

// Which list of the player state a cat shown in a cell or popup belongs to.
enum class ListCatType : int32_t {
    MY_CAT = 1,
    CROSSBREED_CAT = 2,
    PETSHOP_MY_CAT = 3,
    PETSHOP_USER_CAT = 4,
    MAIL_CAT = 5,
    PEDIGREE_MAIN_CAT = 6,
    PEDIGREE_CHILD_CAT = 7,
};

template <>
struct EnumTraits<ListCatType> {
    static constexpr auto entries = std::to_array<EnumEntry<ListCatType>>({
        {ListCatType::MY_CAT, "MY_CAT", ""},
        {ListCatType::CROSSBREED_CAT, "CROSSBREED_CAT", ""},
        {ListCatType::PETSHOP_MY_CAT, "PETSHOP_MY_CAT", ""},
        {ListCatType::PETSHOP_USER_CAT, "PETSHOP_USER_CAT", ""},
        {ListCatType::MAIL_CAT, "MAIL_CAT", ""},
        {ListCatType::PEDIGREE_MAIN_CAT, "PEDIGREE_MAIN_CAT", ""},
        {ListCatType::PEDIGREE_CHILD_CAT, "PEDIGREE_CHILD_CAT", ""},
    });
};

}  // namespace Pawmark::Common
