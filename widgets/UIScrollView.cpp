#include "widgets/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "widgets/SpringPanel.h"
#include "widgets/UICamera.h"
#include "widgets/UIPanel.h"
#include "widgets/UIRoot.h"
#include "widgets/UIWidget.h"

namespace Widgets {

namespace {
// Below this speed (local units per second) the content counts as resting.
constexpr float kRestingSpeed = 1.0f;
}  // namespace

void UIScrollView::RegisterMembers(Engine::TypeInfo<UIScrollView>& t) {
    t.Field("movement", &UIScrollView::_movement);
    t.Field("dragEffect", &UIScrollView::_dragEffect);
    t.Field("restrictWithinPanel", &UIScrollView::_restrictWithinPanel);
    t.Field("disableDragIfFits", &UIScrollView::_disableDragIfFits);
    t.Field("momentumAmount", &UIScrollView::_momentumAmount);
    t.Field("dampenStrength", &UIScrollView::_dampenStrength);
    t.Field("springStrength", &UIScrollView::_springStrength);
    t.Field("scrollWheelFactor", &UIScrollView::_scrollWheelFactor);
    t.Method("ResetPosition", &UIScrollView::ResetPosition);
}

UIPanel* UIScrollView::panel() const {
    return GetComponent<UIPanel>();
}

void UIScrollView::SetContentBoundsProvider(
    std::function<bool(Engine::Vector2&, Engine::Vector2&)> provider) {
    _boundsProvider = std::move(provider);
}

bool UIScrollView::GetContentBounds(Engine::Vector2& min, Engine::Vector2& max) const {
    if (_boundsProvider && _boundsProvider(min, max)) return true;
    bool any = false;
    const Engine::Transform& self = transform();
    for (UIWidget* w : gameObject()->GetComponentsInChildren<UIWidget>()) {
        if (w->gameObject() == gameObject() || !w->enabled()) continue;
        for (const Engine::Vector3& corner : w->worldCorners()) {
            const Engine::Vector3 local = self.InverseTransformPoint(corner);
            if (!any) {
                min = max = Engine::Vector2(local.x, local.y);
                any = true;
            } else {
                min = Engine::Vector2(std::min(min.x, local.x), std::min(min.y, local.y));
                max = Engine::Vector2(std::max(max.x, local.x), std::max(max.y, local.y));
            }
        }
    }
    return any;
}

bool UIScrollView::canMoveHorizontally() const {
    if (_movement == Movement::Vertical) return false;
    if (!_disableDragIfFits) return true;
    Engine::Vector2 min, max;
    UIPanel* p = panel();
    if (!p || !GetContentBounds(min, max)) return false;
    return max.x - min.x > p->localClipRect().width;
}

bool UIScrollView::canMoveVertically() const {
    if (_movement == Movement::Horizontal) return false;
    if (!_disableDragIfFits) return true;
    Engine::Vector2 min, max;
    UIPanel* p = panel();
    if (!p || !GetContentBounds(min, max)) return false;
    return max.y - min.y > p->localClipRect().height;
}

Engine::Vector3 UIScrollView::AllowedAxes(Engine::Vector3 v) const {
    if (!canMoveHorizontally()) v.x = 0.0f;
    if (!canMoveVertically()) v.y = 0.0f;
    v.z = 0.0f;
    return v;
}

Engine::Vector3 UIScrollView::ScreenDeltaToLocal(Engine::Vector2 screenDelta) const {
    const UIRoot* root = UIRoot::FindFor(gameObject());
    if (!root) return {screenDelta.x, screenDelta.y, 0.0f};
    const Engine::Vector3 a = root->ScreenToWorld(Engine::Vector2());
    const Engine::Vector3 b = root->ScreenToWorld(screenDelta);
    const Engine::GameObject* parent = gameObject()->parent();
    if (!parent) return b - a;
    return parent->transform().InverseTransformPoint(b) - parent->transform().InverseTransformPoint(a);
}

void UIScrollView::MoveRelative(Engine::Vector3 offset) {
    offset.z = 0.0f;
    transform().SetLocalPosition(transform().localPosition() + offset);
    if (UIPanel* p = panel(); p && p->hasClipRegion())
        p->SetClipOffset(p->clipOffset() - Engine::Vector2(offset.x, offset.y));
}

Engine::Vector3 UIScrollView::ConstrainOffset() const {
    UIPanel* p = panel();
    Engine::Vector2 min, max;
    if (!p || !p->hasClipRegion() || !GetContentBounds(min, max)) return {};
    const Engine::Vector2 c = p->CalculateConstrainOffset(min, max);
    return AllowedAxes(Engine::Vector3(c.x, c.y, 0.0f));
}

bool UIScrollView::RestrictWithinBounds(bool instant) {
    const Engine::Vector3 constraint = ConstrainOffset();
    if (constraint.sqrMagnitude() <= 0.01f) return false;
    if (instant) {
        MoveRelative(constraint);
        _momentum = Engine::Vector3();
        DisableSpring();
    } else {
        SpringPanel::Begin(gameObject(), transform().localPosition() + constraint, _springStrength);
    }
    return true;
}

void UIScrollView::ResetPosition() {
    DisableSpring();
    _momentum = Engine::Vector3();
    UIPanel* p = panel();
    Engine::Vector2 min, max;
    if (!p || !GetContentBounds(min, max)) return;
    const Engine::Rect view = p->localClipRect();
    const Engine::Vector2 soft = p->hasClipping() ? p->clipSoftness() : Engine::Vector2();
    // The start: the top edge (vertical) and the left edge (horizontal) meet the view's.
    Engine::Vector3 offset((view.xMin() + soft.x) - min.x, (view.yMax() - soft.y) - max.y, 0.0f);
    MoveRelative(AllowedAxes(offset));
}

void UIScrollView::DisableSpring() {
    SpringPanel::Stop(gameObject());
}

void UIScrollView::Press(bool pressed) {
    if (!isActiveAndEnabled()) return;
    if (pressed) {
        _pressed = true;
        _dragStarted = false;
        _momentum = Engine::Vector3();
        DisableSpring();
        return;
    }
    if (!_pressed) return;
    _pressed = false;
    if (_restrictWithinPanel && RestrictWithinBounds(_dragEffect != DragEffect::MomentumAndSpring))
        _momentum = Engine::Vector3();
    if (_dragStarted) {
        _dragStarted = false;
        onDragFinished.Raise();
    }
    _moving = _momentum.sqrMagnitude() > kRestingSpeed * kRestingSpeed;
}

void UIScrollView::Drag(Engine::Vector2 screenDelta) {
    if (!_pressed || !isActiveAndEnabled()) return;
    if (!_dragStarted) {
        _dragStarted = true;
        onDragStarted.Raise();
    }
    Engine::Vector3 offset = AllowedAxes(ScreenDeltaToLocal(screenDelta));
    if (offset.sqrMagnitude() == 0.0f) return;
    if (_restrictWithinPanel && _dragEffect == DragEffect::MomentumAndSpring) {
        // Past the end the content follows at half speed, so the player feels the edge.
        const Engine::Vector3 outside = ConstrainOffset();
        if (outside.x != 0.0f) offset.x *= 0.5f;
        if (outside.y != 0.0f) offset.y *= 0.5f;
    }
    MoveRelative(offset);
    // Without the spring the content never leaves its bounds.
    if (_restrictWithinPanel && _dragEffect != DragEffect::MomentumAndSpring) RestrictWithinBounds(true);
    if (_dragEffect != DragEffect::None) {
        // The release speed: a smoothed per-second speed of the latest drag steps.
        const float dt = std::max(Engine::Time::unscaledDeltaTime(), 1.0f / 60.0f);
        const Engine::Vector3 velocity = offset * (1.0f / dt) * (_momentumAmount / 35.0f);
        _momentum = _momentum + (velocity - _momentum) * 0.67f;
    }
}

void UIScrollView::Scroll(float delta) {
    if (!isActiveAndEnabled() || _scrollWheelFactor == 0.0f) return;
    DisableSpring();
    // A wheel step moves the content a fixed distance along the scrolling axis.
    const float distance = delta * _scrollWheelFactor * 200.0f;
    Engine::Vector3 offset =
        canMoveVertically() ? Engine::Vector3(0.0f, -distance, 0.0f) : Engine::Vector3(distance, 0.0f, 0.0f);
    MoveRelative(AllowedAxes(offset));
    if (_restrictWithinPanel) RestrictWithinBounds(_dragEffect == DragEffect::None);
}

void UIScrollView::AdvanceMomentum(float dt) {
    if (dt <= 0.0f) return;
    if (_pressed) {
        // A finger that stops before letting go leaves no fling behind.
        _momentum = _momentum * std::exp(-_dampenStrength * dt);
        return;
    }
    if (_momentum.sqrMagnitude() <= kRestingSpeed * kRestingSpeed) {
        _momentum = Engine::Vector3();
        if (_moving) {
            _moving = false;
            if (_restrictWithinPanel) RestrictWithinBounds(false);
            onStoppedMoving.Raise();
        }
        return;
    }
    _moving = true;
    MoveRelative(AllowedAxes(_momentum * dt));
    _momentum = _momentum * std::exp(-_dampenStrength * dt);
    onMomentumMove.Raise();
    if (_restrictWithinPanel && _dragEffect == DragEffect::MomentumAndSpring &&
        ConstrainOffset().sqrMagnitude() > 0.01f) {
        // Coasting out past the end turns into the spring back.
        _momentum = Engine::Vector3();
        _moving = false;
        RestrictWithinBounds(false);
        onStoppedMoving.Raise();
    } else if (_restrictWithinPanel && _dragEffect == DragEffect::Momentum) {
        RestrictWithinBounds(true);
    }
}

void UIScrollView::LateUpdate() {
    AdvanceMomentum(Engine::Time::unscaledDeltaTime());
}

}  // namespace Widgets

ENGINE_REGISTER_COMPONENT(Widgets::UIScrollView)
