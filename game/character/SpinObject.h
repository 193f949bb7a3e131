#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "widgets/UIEventHandler.h"

namespace Engine {
template <class T>
class TypeInfo;
}

namespace Pawmark::Controller {
class MainCatController;
}

namespace Pawmark::Inputs {

// Sits on the "Spin_Object" widget: a horizontal drag turns the cat about the vertical axis (unless
// it is sick or eating), and the press no longer counts as a click.
class SpinObject : public Engine::Component, public Widgets::UIEventHandler {
public:
    static void RegisterMembers(Engine::TypeInfo<SpinObject>& t);

    void OnDrag(Engine::Vector2 delta);
    void OnPointerDrag(Engine::Vector2 delta) override { OnDrag(delta); }

    Engine::Ref<Engine::GameObject> target;
    float speed = 1.0f;

protected:
    void Start() override;

private:
    Engine::Transform* mTrans = nullptr;
    Engine::Ref<Controller::MainCatController> catController;
};

}  // namespace Pawmark::Inputs
