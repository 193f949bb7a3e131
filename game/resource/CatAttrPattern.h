#pragma once

#include <cstdint>
#include <string>

namespace Pawmark::Resource {

// One pattern image, used as base texture and as pattern mask (gene slots BASE_TEXTURE, MAIN_PATTERN, SUB_PATTERN).
struct CatAttrPattern {
    int32_t _index = 0;
    int32_t _grade = 0;
    std::string _name;
    std::string _image;

    bool operator==(const CatAttrPattern&) const = default;
};

}  // namespace Pawmark::Resource
