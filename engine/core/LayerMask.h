#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

// Names of the 32 object layers. Layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water" and 5 "UI" are named from the start; a game names the others it uses.
class LayerMask {
public:
    static constexpr int kLayerCount = 32;

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or invalid layer.
    static std::string LayerToName(int layer);
    // False for a layer outside 0..31.
    static bool SetLayerName(int layer, std::string name);
    // The mask with the bits of the named layers (unknown names add nothing).
    static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace Engine
