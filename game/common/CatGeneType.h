/*
 * Numbers the slots of a cat's gene list and lists their names for the enum helpers.
 */
#pragma once

#include <array>
#include <cstdint>

#include "game/common/EnumEntry.h"

namespace Pawmark::Common {

// Position of a slot in a cat's gene list (the "|"-separated gene text); 13 slots.
enum class CatGeneType : int32_t {
    // The values are list positions, so they start at 0 and run to 12 without a gap; inserting a
    // member in the middle would shift the meaning of the slots after it.
    GRADE = 0,
    BREED = 1,
    BASE_TEXTURE = 2,
    BASE_COLOR = 3,
    MAIN_PATTERN = 4,
    MAIN_PATTERN_COLOR = 5,
    SUB_PATTERN = 6,
    SUB_PATTERN_COLOR = 7,
    LEFT_EYE = 8,
    RIGHT_EYE = 9,
    NATURE = 10,
    // The same spelling stands in the name text below, so a rename has to change both.
    ACCESSARY_1 = 11,
    ACCESSARY_2 = 12,
};

template <>
struct EnumTraits<CatGeneType> {
    // The array length is deduced, so a member left out here still compiles but is unknown to the
    // helpers.
    static constexpr auto entries = std::to_array<EnumEntry<CatGeneType>>({
        {CatGeneType::GRADE, "GRADE", ""},
        {CatGeneType::BREED, "BREED", ""},
        {CatGeneType::BASE_TEXTURE, "BASE_TEXTURE", ""},
        {CatGeneType::BASE_COLOR, "BASE_COLOR", ""},
        {CatGeneType::MAIN_PATTERN, "MAIN_PATTERN", ""},
        {CatGeneType::MAIN_PATTERN_COLOR, "MAIN_PATTERN_COLOR", ""},
        {CatGeneType::SUB_PATTERN, "SUB_PATTERN", ""},
        {CatGeneType::SUB_PATTERN_COLOR, "SUB_PATTERN_COLOR", ""},
        {CatGeneType::LEFT_EYE, "LEFT_EYE", ""},
        {CatGeneType::RIGHT_EYE, "RIGHT_EYE", ""},
        {CatGeneType::NATURE, "NATURE", ""},
        {CatGeneType::ACCESSARY_1, "ACCESSARY_1", ""},
        {CatGeneType::ACCESSARY_2, "ACCESSARY_2", ""},
    });
};

}  // namespace Pawmark::Common
