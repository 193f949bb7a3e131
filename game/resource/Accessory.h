#pragma once

#include <cstdint>
#include <string>

namespace Pawmark::Resource {

// Where one accessory sits on one fur: the bone it hangs on and its local position and rotation (degrees).
struct Accessory {
    int32_t _index = 0;
    int32_t _accIndex = 0;
    int32_t _ferIindex = 0;
    std::string _modeling;
    std::string _image;
    std::string _bone;
    float _posX = 0.0f;
    float _posY = 0.0f;
    float _posZ = 0.0f;
    float _rotateX = 0.0f;
    float _rotateY = 0.0f;
    float _rotateZ = 0.0f;

    bool operator==(const Accessory&) const = default;
};

}  // namespace Pawmark::Resource
