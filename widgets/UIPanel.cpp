/*
 * Computes what a panel shows: its combined alpha, its clip region in local and world space,
 * visibility tests against that region, and the move that brings content back into it.
 * finalClipRegion is the base of the geometry; localClipRect turns its centre and size into a
 * rectangle, which the corners, the visibility tests and the constraint all use. Enabled panels
 * also stand in one shared list, kept up by OnEnable and OnDisable.
 */
#include "widgets/UIPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "widgets/UIRoot.h"
#include "widgets/UIWidget.h"

namespace Widgets {

namespace {
// Holds plain pointers without owning them, so a panel has to leave the list in OnDisable before
// it goes away.
std::vector<UIPanel*>& Panels() {
    static std::vector<UIPanel*> panels;
    return panels;
}
}  // namespace

void UIPanel::RegisterMembers(Engine::TypeInfo<UIPanel>& t) {
    t.Field("depth", &UIPanel::_depth);
    t.Field("alpha", &UIPanel::_alpha);
    t.Field("clipping", &UIPanel::_clipping);
    t.Field("baseClipRegion", &UIPanel::_baseClipRegion);
    t.Field("clipOffset", &UIPanel::_clipOffset);
    t.Field("clipSoftness", &UIPanel::_clipSoftness);
}

float UIPanel::finalAlpha() const {
    return _alpha * UIWidget::InheritedAlpha(gameObject());
}

Engine::Vector4 UIPanel::finalClipRegion() const {
    if (hasClipRegion())
        return {_baseClipRegion.x + _clipOffset.x, _baseClipRegion.y + _clipOffset.y, _baseClipRegion.z,
                _baseClipRegion.w};
    // No region: the screen, seen from the panel.
    if (UIRoot* root = UIRoot::FindFor(gameObject())) {
        const Engine::Rect screen = root->visibleRect();
        const Engine::Vector3 a = transform().InverseTransformPoint(
            root->transform().TransformPoint(Engine::Vector3(screen.xMin(), screen.yMin(), 0.0f)));
        const Engine::Vector3 b = transform().InverseTransformPoint(
            root->transform().TransformPoint(Engine::Vector3(screen.xMax(), screen.yMax(), 0.0f)));
        // Turns two opposite corners into centre and size; the absolute values keep the size
        // positive when the panel is mirrored. Corners (-400, -300) and (400, 300) give (0, 0,
        // 800, 600).
        return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    return {0.0f, 0.0f, 1.0e9f, 1.0e9f};
}

// A region of (0, 0, 300, 200) becomes a rectangle starting at (-150, -100).
Engine::Rect UIPanel::localClipRect() const {
    const Engine::Vector4 r = finalClipRegion();
    return {r.x - r.z * 0.5f, r.y - r.w * 0.5f, r.z, r.w};
}

std::array<Engine::Vector3, 4> UIPanel::worldCorners() const {
    const Engine::Rect r = localClipRect();
    return {transform().TransformPoint(Engine::Vector3(r.xMin(), r.yMin(), 0.0f)),
            transform().TransformPoint(Engine::Vector3(r.xMin(), r.yMax(), 0.0f)),
            transform().TransformPoint(Engine::Vector3(r.xMax(), r.yMax(), 0.0f)),
            transform().TransformPoint(Engine::Vector3(r.xMax(), r.yMin(), 0.0f))};
}

bool UIPanel::IsVisible(Engine::Vector3 world) const {
    if (!hasClipping()) return true;
    const Engine::Vector3 local = transform().InverseTransformPoint(world);
    const Engine::Rect r = localClipRect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

// Tests the box around the four corners in panel space, so a rotated widget can count as visible
// when only its box overlaps. Merely touching an edge does not count, unlike in the point test.
bool UIPanel::IsVisible(const std::array<Engine::Vector3, 4>& corners) const {
    if (!hasClipping()) return true;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const auto& c : corners) {
        const Engine::Vector3 local = transform().InverseTransformPoint(c);
        minX = std::min(minX, local.x);
        minY = std::min(minY, local.y);
        maxX = std::max(maxX, local.x);
        maxY = std::max(maxY, local.y);
    }
    const Engine::Rect r = localClipRect();
    return maxX > r.xMin() && minX < r.xMax() && maxY > r.yMin() && minY < r.yMax();
}

Engine::Vector2 UIPanel::CalculateConstrainOffset(Engine::Vector2 contentMin,
                                                  Engine::Vector2 contentMax) const {
    const Engine::Rect view = localClipRect();
    // Soft edges are part of the fade, not of the visible window.
    const float sx = hasClipping() ? std::min(_clipSoftness.x, view.width * 0.5f) : 0.0f;
    // Limited to half the size so that the window cannot turn inside out: a height of 6 with
    // softness 4 uses 3.
    const float sy = hasClipping() ? std::min(_clipSoftness.y, view.height * 0.5f) : 0.0f;
    const float viewMinX = view.xMin() + sx, viewMaxX = view.xMax() - sx;
    const float viewMinY = view.yMin() + sy, viewMaxY = view.yMax() - sy;
    Engine::Vector2 offset;
    const float contentW = contentMax.x - contentMin.x;
    const float contentH = contentMax.y - contentMin.y;
    // Wider content moves only when it leaves a gap: with a view from 0 to 300, content from 10 to
    // 510 moves by -10. Narrower content is set against the left edge.
    if (contentW > viewMaxX - viewMinX) {
        if (contentMin.x > viewMinX)
            offset.x = viewMinX - contentMin.x;
        else if (contentMax.x < viewMaxX)
            offset.x = viewMaxX - contentMax.x;
    } else {
        offset.x = viewMinX - contentMin.x;
    }
    // The vertical axis starts at the top: in a view from -100 to 100, content 50 high whose top
    // is at 20 moves up by 80.
    if (contentH > viewMaxY - viewMinY) {
        if (contentMax.y < viewMaxY)
            offset.y = viewMaxY - contentMax.y;
        else if (contentMin.y > viewMinY)
            offset.y = viewMinY - contentMin.y;
    } else {
        offset.y = viewMaxY - contentMax.y;
    }
    return offset;
}

// The search starts at the parent object so that the panel does not find itself.
UIPanel* UIPanel::parentPanel() const {
    Engine::GameObject* parent = gameObject()->parent();
    return parent ? parent->GetComponentInParent<UIPanel>() : nullptr;
}

const std::vector<UIPanel*>& UIPanel::list() {
    return Panels();
}

// The check keeps a panel from being listed twice.
void UIPanel::OnEnable() {
    auto& panels = Panels();
    if (std::find(panels.begin(), panels.end(), this) == panels.end()) panels.push_back(this);
}

void UIPanel::OnDisable() {
    std::erase(Panels(), this);
}

}  // namespace Widgets

ENGINE_REGISTER_COMPONENT(Widgets::UIPanel)
