#pragma once

#include "engine/core/Component.h"
#include "engine/core/math/Vector2.h"
#include "widgets/UIWidget.h"

namespace Engine {
template <class T>
class TypeInfo;
}

namespace Widgets {

// Keeps its object at a side or corner of the visible screen (in the root's units, plus a pixel
// offset), so that bars and buttons stay at the edges of screens taller or wider than the design.
class UIAnchor : public Engine::Component {
public:
    static void RegisterMembers(Engine::TypeInfo<UIAnchor>& t);

    Pivot side() const { return _side; }
    void SetSide(Pivot side) { _side = side; }
    Engine::Vector2 pixelOffset() const { return _pixelOffset; }
    void SetPixelOffset(Engine::Vector2 offset) { _pixelOffset = offset; }

    // Places the object now.
    void Reposition();

protected:
    void Start() override;
    void Update() override;

private:
    Pivot _side = Pivot::Center;
    Engine::Vector2 _pixelOffset;
    bool _runOnlyOnce = false;
};

}  // namespace Widgets
