#pragma once

// Engine-internal: what the world owns. Not for game code.

#include <memory>
#include <vector>

namespace Engine {

class Component;
class GameObject;

namespace Detail {

// Everything the world owns. Main thread only.
struct WorldState {
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<Component*> components;  // creation order
    std::vector<GameObject*> pendingObjects;
    std::vector<Component*> pendingComponents;
    bool inFrame = false;
};

WorldState& World();
// Takes a root object out of the roots list, or a child out of its parent; null when not found.
std::unique_ptr<GameObject> Detach(GameObject& object);
void RegisterComponent(Component* c);

}  // namespace Detail
}  // namespace Engine
