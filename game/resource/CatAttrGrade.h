#pragma once

#include <cstdint>
#include <string>

namespace Pawmark::Resource {

// The display name of one grade.
struct CatAttrGrade {
    int32_t _index = 0;
    int32_t _grade = 0;
    std::string _name;

    bool operator==(const CatAttrGrade&) const = default;
};

}  // namespace Pawmark::Resource
