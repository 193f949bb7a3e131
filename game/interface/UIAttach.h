#pragma once

namespace Engine {
class GameObject;
class Template;
}  // namespace Engine

namespace Pawmark::Interface {

// Puts a new copy of a template under a widget parent the way the toolkit adds a child: the copy
// takes the parent's drawing layer, its local position and rotation are reset and its scale is one.
class UIAttach {
public:
    static Engine::GameObject* AddChild(Engine::GameObject& parent, const Engine::Template& childTemplate);
};

}  // namespace Pawmark::Interface
