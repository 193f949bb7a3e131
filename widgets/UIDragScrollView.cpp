/*
 * Forwards presses, drags and wheel steps from an item to a scroll view. Each handler looks the
 * view up afresh and does nothing when there is none or when the view sits on this same object.
 */
#include "widgets/UIDragScrollView.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "widgets/UIScrollView.h"

namespace Widgets {

void UIDragScrollView::RegisterMembers(Engine::TypeInfo<UIDragScrollView>& t) {
    t.Field("scrollView", &UIDragScrollView::_scrollView);
}

UIScrollView* UIDragScrollView::scrollView() const {
    if (UIScrollView* view = _scrollView.Get()) return view;
    // The result is not stored, so an item moved under another view drives that one from its next
    // event.
    return GetComponentInParent<UIScrollView>();
}

void UIDragScrollView::OnPointerPress(bool pressed) {
    if (UIScrollView* view = scrollView(); view && view->gameObject() != gameObject()) view->Press(pressed);
}

void UIDragScrollView::OnPointerDrag(Engine::Vector2 delta) {
    if (UIScrollView* view = scrollView(); view && view->gameObject() != gameObject()) view->Drag(delta);
}

void UIDragScrollView::OnPointerScroll(float delta) {
    if (UIScrollView* view = scrollView(); view && view->gameObject() != gameObject()) view->Scroll(delta);
}

}  // namespace Widgets

ENGINE_REGISTER_COMPONENT(Widgets::UIDragScrollView)
