#pragma once

#include <string_view>

namespace Engine {
class GameObject;
}

namespace Widgets {

// Small helpers for building interface trees.
class UITools {
public:
    // An instance of the template at a resource path under `parent`, placed as a child: it takes
    // the parent's layer (all the way down), its local position and rotation are reset and its
    // scale is one. Null (and the engine's log line) when the template cannot be loaded.
    static Engine::GameObject* AddChild(Engine::GameObject* parent, std::string_view templatePath);
    // A new empty child, placed the same way.
    static Engine::GameObject* AddChild(Engine::GameObject* parent);
    // Sets the layer of an object and all its descendants.
    static void SetLayer(Engine::GameObject* object, int layer);
};

}  // namespace Widgets
