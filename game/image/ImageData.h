#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Pawmark::Image {

// One thumbnail on its way to the file: which cat, where, the PNG bytes, and whom to tell when the
// file is written (the callback gets the serial).
struct ImageData {
    int32_t _serial = 0;
    std::string _fileName;
    std::vector<uint8_t> _byteArray;
    Engine::Component* _component = nullptr;  // not used
    Engine::Ref<Engine::Component> _comp;     // not used
    std::string _doneMethod;                  // not used
    std::function<void(int32_t)> onImageLoaded;
};

}  // namespace Pawmark::Image
