#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/math/Vector2.h"
#include "widgets/UIEventHandler.h"

namespace Widgets {
class UIScrollView;
}

namespace Pawmark::Interface {

// On the cells of a vertical list inside the horizontally swiped tab strip: the first movement of a
// touch decides where its drags go until release. A movement more than ten times as wide as it is high
// swipes the strip; any other scrolls the list. Presses and wheel steps always go to the list.
class UIReuseMultiVerticalDragScrollView : public Engine::Component, public Widgets::UIEventHandler {
public:
    static constexpr float kHorizontalRatio = 10.0f;

    void OnPointerPress(bool pressed) override;
    void OnPointerDrag(Engine::Vector2 delta) override;
    void OnPointerScroll(float delta) override;

    static void RegisterMembers(Engine::TypeInfo<UIReuseMultiVerticalDragScrollView>& info);

private:
    enum class Route { Undecided, List, Strip };

    Widgets::UIScrollView* List() const;
    Widgets::UIScrollView* Strip() const;

    // The list the cell belongs to (else the nearest scroll view above) and the strip (else the nearest
    // horizontal scroll view above the list).
    Engine::Ref<Widgets::UIScrollView> _scrollView;
    Engine::Ref<Widgets::UIScrollView> _horiScrollView;
    Route _route = Route::Undecided;
};

}  // namespace Pawmark::Interface
