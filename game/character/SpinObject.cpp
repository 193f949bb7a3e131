/*
 * Turns the horizontal part of a drag into a rotation of the target, or of this object when no
 * target is set, using what Start looked up.
 */
#include "game/character/SpinObject.h"

#include "engine/core/TypeInfo.h"
#include "engine/core/math/Quaternion.h"
#include "game/character/MainCatController.h"
#include "widgets/UICamera.h"

namespace Pawmark::Inputs {

void SpinObject::RegisterMembers(Engine::TypeInfo<SpinObject>& t) {
    t.Field("target", &SpinObject::target).Field("speed", &SpinObject::speed);
}

void SpinObject::Start() {
    mTrans = &gameObject()->transform();
    if (Engine::GameObject* t = target.Get())
        catController = t->GetComponent<Controller::MainCatController>();
}

void SpinObject::OnDrag(Engine::Vector2 delta) {
    // Runs before the sick or eating check, so a refused drag loses its click too.
    Widgets::UICamera::CancelClick();
    if (Controller::MainCatController* cat = catController.Get(); cat && (cat->Sick() || cat->Eating()))
        return;
    Engine::Transform* spun = target.Get() ? &target.Get()->transform() : mTrans;
    // Covers a drag that arrives before Start has filled mTrans.
    if (!spun) spun = &gameObject()->transform();
    // With speed 1, a delta.x of 20 gives a Y angle of -10; delta.y is ignored.
    spun->SetLocalRotation(Engine::Quaternion::Euler(0.0f, -0.5f * delta.x * speed, 0.0f) *
                           spun->localRotation());
}

}  // namespace Pawmark::Inputs

ENGINE_REGISTER_COMPONENT(Pawmark::Inputs::SpinObject)
