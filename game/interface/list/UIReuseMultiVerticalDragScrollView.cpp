/*
 * Splits a touch between a vertical list and the horizontal strip around it. A press resets the
 * route, the first drag picks it, and later drags follow it until the next press. The list gets
 * the press at once, because the direction is not known yet, and is released again if the strip
 * takes over.
 */
#include "game/interface/list/UIReuseMultiVerticalDragScrollView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "widgets/UIScrollView.h"

namespace Pawmark::Interface {

Widgets::UIScrollView* UIReuseMultiVerticalDragScrollView::List() const {
    if (Widgets::UIScrollView* view = _scrollView.Get()) return view;
    return GetComponentInParent<Widgets::UIScrollView>();
}

Widgets::UIScrollView* UIReuseMultiVerticalDragScrollView::Strip() const {
    if (Widgets::UIScrollView* view = _horiScrollView.Get()) return view;
    Widgets::UIScrollView* list = List();
    // The walk starts above the list, so the list itself is never taken for the strip here.
    for (Engine::GameObject* object = list ? list->gameObject()->parent() : nullptr; object;
         object = object->parent()) {
        auto* view = object->GetComponent<Widgets::UIScrollView>();
        if (view && view->movement() == Widgets::Movement::Horizontal) return view;
    }
    return nullptr;
}

void UIReuseMultiVerticalDragScrollView::OnPointerPress(bool pressed) {
    if (pressed) {
        _route = Route::Undecided;
    } else if (_route == Route::Strip) {
        // The strip was pressed in OnPointerDrag and needs its own release; the list gets one
        // below, a second one after a swipe.
        if (Widgets::UIScrollView* strip = Strip()) strip->Press(false);
    }
    if (Widgets::UIScrollView* list = List()) list->Press(pressed);
}

void UIReuseMultiVerticalDragScrollView::OnPointerDrag(Engine::Vector2 delta) {
    if (_route == Route::Undecided) {
        // A delta of (21, 2) counts as horizontal because 21 > 20; (20, 2) and (0, 0) go to the
        // list.
        const bool horizontal = std::abs(delta.x) > kHorizontalRatio * std::abs(delta.y);
        // Without a strip even a level swipe falls back to the list.
        Widgets::UIScrollView* strip = horizontal ? Strip() : nullptr;
        _route = strip ? Route::Strip : Route::List;
        if (strip) {
            // The list lets go so that it does not scroll with the swipe.
            if (Widgets::UIScrollView* list = List()) list->Press(false);
            strip->Press(true);
        }
    }
    Widgets::UIScrollView* target = _route == Route::Strip ? Strip() : List();
    if (target) target->Drag(delta);
}

void UIReuseMultiVerticalDragScrollView::OnPointerScroll(float delta) {
    if (Widgets::UIScrollView* list = List()) list->Scroll(delta);
}

void UIReuseMultiVerticalDragScrollView::RegisterMembers(
    Engine::TypeInfo<UIReuseMultiVerticalDragScrollView>& info) {
    info.Field("_scrollView", &UIReuseMultiVerticalDragScrollView::_scrollView)
        .Field("_horiScrollView", &UIReuseMultiVerticalDragScrollView::_horiScrollView);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::UIReuseMultiVerticalDragScrollView)
