#pragma once

#include <cstdint>
#include <string>

namespace Pawmark::Resource {

// What every row of the cat attribute tables starts with: the index a gene value names, the grade
// (rarity, 1 to 5) and the display name.
struct CatAttrRow {
    int32_t _index = 0;
    int32_t _grade = 0;
    std::string _name;

    bool operator==(const CatAttrRow&) const = default;
};

}  // namespace Pawmark::Resource
