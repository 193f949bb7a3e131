#pragma once

// Engine-internal: copies a live object tree (Instantiate of an object). Not for game code.

namespace Engine {

class GameObject;

class ObjectCloner {
public:
    static GameObject* Clone(const GameObject& original, GameObject* parent);
};

}  // namespace Engine
