/*
 * Turns a tab number into a horizontal target for the strip and moves towards it in LateUpdate.
 * MoveTab only sets the target, the direction and the moving flag; each later frame goes through
 * SetPosition, which keeps the strip and its clipping window in step.
 */
#include "game/interface/tab/TabMover.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/interface/list/InterfaceCalls.h"
#include "widgets/SpringPanel.h"
#include "widgets/UIGrid.h"
#include "widgets/UIPanel.h"

namespace Pawmark::Interface {

namespace {
// How close to the page the strip has to come before it snaps onto it.
constexpr float kArrivalDistance = 10.0f;
}  // namespace

void TabMover::Awake() {
    if (!_panel) _panel = gameObject()->GetComponent<Widgets::UIPanel>();
}

void TabMover::MoveTab(int32_t tabIndex) {
    _tabIndex = tabIndex;
    // A swipe's spring would fight the glide.
    Widgets::SpringPanel::Stop(gameObject());
    const Engine::Vector3 current = transform().localPosition();
    // Pages lie side by side, one grid cell each, with tab 1 at x 0: with cells 700 wide, tab 3
    // puts the strip at -1400. Without a grid every tab's target is x 0.
    const float pageWidth = _uIGrid ? _uIGrid->cellWidth() : 0.0f;
    _targetPos = Engine::Vector3(-static_cast<float>(tabIndex - 1) * pageWidth, current.y, current.z);
    _direction = _targetPos.x >= current.x ? Direction::LEFT : Direction::RIGHT;
    _moving = true;
}

void TabMover::SetPosition(Engine::Vector3 position) {
    transform().SetLocalPosition(position);
    if (Widgets::UIPanel* panel = _panel.Get()) {
        Engine::Vector2 offset = panel->clipOffset();
        offset.x = -position.x;
        panel->SetClipOffset(offset);
    }
}

void TabMover::LateUpdate() {
    if (!_moving) return;
    const Engine::Vector3 current = transform().localPosition();
    // The share is capped at 1, so a long frame lands on the target and does not overshoot it.
    const float t = std::clamp(_speed * Engine::Time::deltaTime(), 0.0f, 1.0f);
    const Engine::Vector3 next = current + (_targetPos - current) * t;
    const bool arrived = _direction == Direction::LEFT ? next.x >= _targetPos.x - kArrivalDistance
                                                       : next.x <= _targetPos.x + kArrivalDistance;
    if (!arrived) {
        SetPosition(next);
        return;
    }
    SetPosition(_targetPos);
    // The flag is cleared before the tutorial call, so a MoveTab made from inside that call would
    // keep its new glide.
    _moving = false;
    InterfaceCalls::ShowTutorial(_tabIndex);
}

void TabMover::RegisterMembers(Engine::TypeInfo<TabMover>& info) {
    info.Field("_uIGrid", &TabMover::_uIGrid)
        .Field("_speed", &TabMover::_speed)
        .Field("_panel", &TabMover::_panel)
        .Method("MoveTab", &TabMover::MoveTab);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::TabMover)
