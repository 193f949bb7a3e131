/*
 * Places an object at a point of the root's visible rectangle chosen by its side, plus an offset.
 * Reposition does the work: Start calls it once and Update repeats it each frame, so the object
 * follows changes of the screen, unless _runOnlyOnce is set.
 */
#include "widgets/UIAnchor.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "widgets/UIRoot.h"

namespace Widgets {

void UIAnchor::RegisterMembers(Engine::TypeInfo<UIAnchor>& t) {
    t.Field("side", &UIAnchor::_side);
    t.Field("pixelOffset", &UIAnchor::_pixelOffset);
    t.Field("runOnlyOnce", &UIAnchor::_runOnlyOnce);
    t.Method("Reposition", &UIAnchor::Reposition);
}

void UIAnchor::Reposition() {
    UIRoot* root = UIRoot::FindFor(gameObject());
    if (!root) return;
    const Engine::Rect screen = root->visibleRect();
    // Fractions of the visible rectangle, with y growing upward. Both start at the centre, so each
    // case sets only the axes that differ.
    float fx = 0.5f, fy = 0.5f;
    switch (_side) {
        case Pivot::TopLeft:
            fx = 0.0f;
            fy = 1.0f;
            break;
        case Pivot::Top:
            fy = 1.0f;
            break;
        case Pivot::TopRight:
            fx = 1.0f;
            fy = 1.0f;
            break;
        case Pivot::Left:
            fx = 0.0f;
            break;
        case Pivot::Center:
            break;
        case Pivot::Right:
            fx = 1.0f;
            break;
        case Pivot::BottomLeft:
            fx = 0.0f;
            fy = 0.0f;
            break;
        case Pivot::Bottom:
            fy = 0.0f;
            break;
        case Pivot::BottomRight:
            fx = 1.0f;
            fy = 0.0f;
            break;
    }
    // With x = -400, width 800, side Right and offset -10, the local x is -400 + 800 - 10 = 390.
    const Engine::Vector3 local(screen.x + screen.width * fx + _pixelOffset.x,
                                screen.y + screen.height * fy + _pixelOffset.y, 0.0f);
    Engine::Vector3 world = root->transform().TransformPoint(local);
    // Depth stays the object's own; only x and y are anchored.
    world.z = transform().position().z;
    transform().SetPosition(world);
}

void UIAnchor::Start() {
    Reposition();
}

void UIAnchor::Update() {
    if (_runOnlyOnce) {
        // Switching off here ends the per-frame work; later calls of Reposition still place the
        // object.
        SetEnabled(false);
        return;
    }
    Reposition();
}

}  // namespace Widgets

ENGINE_REGISTER_COMPONENT(Widgets::UIAnchor)
