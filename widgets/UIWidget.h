#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

namespace Engine {
template <class T>
class TypeInfo;
}

namespace Widgets {

class UIPanel;

// The point of a widget that sits at its transform's position.
enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// A rectangle of the interface: size, pivot, depth inside its panel, colour and alpha. The
// transform gives its position; everything a renderer needs to place it is computed here, so
// drawing only adds a step that reads this model. Sprites, labels and textures derive from it; a
// plain widget is an invisible container or a hit area.
class UIWidget : public Engine::Component {
public:
    static void RegisterMembers(Engine::TypeInfo<UIWidget>& t);

    int width() const { return _width; }
    void SetWidth(int width);
    int height() const { return _height; }
    void SetHeight(int height);
    void SetDimensions(int width, int height);
    Pivot pivot() const { return _pivot; }
    void SetPivot(Pivot pivot) { _pivot = pivot; }
    // Higher depth draws later, on top of lower depths of the same panel.
    int depth() const { return _depth; }
    void SetDepth(int depth) { _depth = depth; }
    Engine::Color color() const { return _color; }
    void SetColor(Engine::Color color) { _color = color; }
    float alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }
    // Alpha times the alpha of the widget or panel it sits in.
    float finalAlpha() const;
    // Receives pointer events even without an event component on its object.
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    // The pivot as a fraction of the size: x 0 left .. 1 right, y 0 bottom .. 1 top.
    Engine::Vector2 pivotOffset() const;
    Engine::Vector2 localSize() const;
    // The rectangle in the widget's own local space.
    Engine::Rect localRect() const;
    // Bottom left, top left, top right, bottom right.
    std::array<Engine::Vector3, 4> localCorners() const;
    std::array<Engine::Vector3, 4> worldCorners() const;
    Engine::Vector3 worldCenter() const;
    // True when the world point (its x and y) lies inside the rectangle.
    bool ContainsWorldPoint(Engine::Vector3 world) const;

    // The panel that draws it (on its object or above), or null.
    UIPanel* panel() const;
    // Enabled, active, not fully transparent and not clipped away by its panels.
    bool isVisible() const;

    // Sets the size from the content (a sprite's or texture's pixels, a label's text).
    virtual void MakePixelPerfect() {}

    // The alpha that the rectangle above `object` (a widget or panel, not on `object`) hands down.
    static float InheritedAlpha(const Engine::GameObject* object);

protected:
    // Lets derived widgets react to a new size (a label re-wraps its text).
    virtual void OnResize() {}

private:
    int _width = 100;
    int _height = 100;
    Pivot _pivot = Pivot::Center;
    int _depth = 0;
    Engine::Color _color = Engine::Color::white();
    bool _raycastTarget = false;
};

}  // namespace Widgets
