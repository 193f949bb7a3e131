/*
 * Computes a widget's geometry, effective alpha and visibility from its stored size, pivot and
 * colour. The geometry is a chain: pivot and size give the local rectangle, that gives the
 * corners, and the transform takes them to world space for hit tests and panel clipping. Nothing
 * derived is cached, so a change of pivot, size or transform shows in the next call.
 */
#include "widgets/UIWidget.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "widgets/UIPanel.h"

namespace Widgets {

void UIWidget::RegisterMembers(Engine::TypeInfo<UIWidget>& t) {
    t.Field("width", &UIWidget::_width);
    t.Field("height", &UIWidget::_height);
    t.Field("pivot", &UIWidget::_pivot);
    t.Field("depth", &UIWidget::_depth);
    t.Field("color", &UIWidget::_color);
    t.Field("raycastTarget", &UIWidget::_raycastTarget);
}

void UIWidget::SetWidth(int width) {
    SetDimensions(width, _height);
}
void UIWidget::SetHeight(int height) {
    SetDimensions(_width, height);
}

void UIWidget::SetDimensions(int width, int height) {
    // Clamping comes before the comparison, so asking a zero-width widget for -5 counts as no
    // change.
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == _width && height == _height) return;
    _width = width;
    _height = height;
    // Called after both fields are stored, so an override reads the new size, and only when the
    // size really changed.
    OnResize();
}

// Stops at the nearest ancestor with an enabled widget or panel, whose finalAlpha already carries
// what lies above a widget. Disabled ones are passed over, and with none left the result is 1.
float UIWidget::InheritedAlpha(const Engine::GameObject* object) {
    for (const Engine::GameObject* o = object ? object->parent() : nullptr; o; o = o->parent()) {
        // The widget is asked before the panel because its finalAlpha includes a panel on the same
        // object; the other order would lose the widget's own alpha.
        if (auto* w = o->GetComponent<UIWidget>(); w && w->enabled()) return w->finalAlpha();
        if (auto* p = o->GetComponent<UIPanel>(); p && p->enabled()) return p->finalAlpha();
    }
    return 1.0f;
}

float UIWidget::finalAlpha() const {
    // A panel on the widget's own object is the one that draws it, so its alpha applies too.
    if (auto* own = gameObject()->GetComponent<UIPanel>(); own && own->enabled())
        return _color.a * own->finalAlpha();
    // The product builds up by recursion: alpha 0.5 inside a widget of 0.8 inside a panel whose
    // finalAlpha is 0.5 gives 0.5 * (0.8 * 0.5) = 0.2.
    return _color.a * InheritedAlpha(gameObject());
}

Engine::Vector2 UIWidget::pivotOffset() const {
    switch (_pivot) {
        case Pivot::TopLeft:
            return {0.0f, 1.0f};
        case Pivot::Top:
            return {0.5f, 1.0f};
        case Pivot::TopRight:
            return {1.0f, 1.0f};
        case Pivot::Left:
            return {0.0f, 0.5f};
        case Pivot::Center:
            return {0.5f, 0.5f};
        case Pivot::Right:
            return {1.0f, 0.5f};
        case Pivot::BottomLeft:
            return {0.0f, 0.0f};
        case Pivot::Bottom:
            return {0.5f, 0.0f};
        case Pivot::BottomRight:
            return {1.0f, 0.0f};
    }
    return {0.5f, 0.5f};
}

Engine::Vector2 UIWidget::localSize() const {
    return {static_cast<float>(_width), static_cast<float>(_height)};
}

Engine::Rect UIWidget::localRect() const {
    const Engine::Vector2 p = pivotOffset();
    const Engine::Vector2 s = localSize();
    // Shifts the rectangle so that the pivot lands on the local origin. A 100 by 40 widget with a
    // TopRight pivot spans -100 to 0 in x and -40 to 0 in y.
    return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

std::array<Engine::Vector3, 4> UIWidget::localCorners() const {
    const Engine::Rect r = localRect();
    return {Engine::Vector3(r.xMin(), r.yMin(), 0.0f), Engine::Vector3(r.xMin(), r.yMax(), 0.0f),
            Engine::Vector3(r.xMax(), r.yMax(), 0.0f), Engine::Vector3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Engine::Vector3, 4> UIWidget::worldCorners() const {
    std::array<Engine::Vector3, 4> corners = localCorners();
    const Engine::Matrix4x4 m = transform().localToWorldMatrix();
    for (auto& c : corners) c = m.MultiplyPoint3x4(c);
    return corners;
}

Engine::Vector3 UIWidget::worldCenter() const {
    const Engine::Vector2 c = localRect().center();
    return transform().TransformPoint(Engine::Vector3(c.x, c.y, 0.0f));
}

bool UIWidget::ContainsWorldPoint(Engine::Vector3 world) const {
    // Inside the quad of the world corners when on the inner side of all four edges (in x and y;
    // edges count as inside, so a point on the border of two touching widgets hits one of them).
    // This avoids inverting the transform, the costly part of asking every widget.
    const auto c = worldCorners();
    // Holds the side of the first edge that the point is not exactly on. Only agreement counts,
    // not the sign itself, because mirroring the widget reverses the corner order. For a square
    // from 0 to 10, the point (5, 5) gives -50 at each edge, while (15, 5) gives -150 at the left
    // edge and +50 at the right one, so it is outside.
    float sign = 0.0f;
    for (size_t i = 0; i < 4; ++i) {
        const Engine::Vector3& a = c[i];
        const Engine::Vector3& b = c[(i + 1) % 4];
        const float cross = (b.x - a.x) * (world.y - a.y) - (b.y - a.y) * (world.x - a.x);
        if (cross == 0.0f) continue;
        if (sign == 0.0f)
            sign = cross;
        else if ((cross > 0.0f) != (sign > 0.0f))
            return false;
    }
    // A widget of no width or height covers nothing.
    const float area = (c[2].x - c[0].x) * (c[1].y - c[3].y) - (c[2].y - c[0].y) * (c[1].x - c[3].x);
    // The value is twice the quad's signed area. Without this test a point in line with a
    // collapsed widget would give zero at every edge and count as a hit.
    return area != 0.0f;
}

UIPanel* UIWidget::panel() const {
    return gameObject()->GetComponentInParent<UIPanel>();
}

bool UIWidget::isVisible() const {
    if (!isActiveAndEnabled() || finalAlpha() < 0.001f) return false;
    const auto corners = worldCorners();
    // Clipping adds up: each active panel in the parent chain must accept the corners, while
    // inactive or disabled ones are skipped.
    for (UIPanel* p = panel(); p; p = p->parentPanel())
        if (p->isActiveAndEnabled() && !p->IsVisible(corners)) return false;
    return true;
}

}  // namespace Widgets

ENGINE_REGISTER_COMPONENT(Widgets::UIWidget)
