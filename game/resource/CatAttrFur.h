#pragma once

#include <cstdint>
#include <string>

namespace Pawmark::Resource {

// One fur: the body model of a cat (gene slot BREED).
struct CatAttrFur {
    int32_t _index = 0;
    int32_t _grade = 0;
    std::string _name;
    std::string _modeling;

    bool operator==(const CatAttrFur&) const = default;
};

}  // namespace Pawmark::Resource
