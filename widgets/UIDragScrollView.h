#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "widgets/UIEventHandler.h"

namespace Engine {
template <class T>
class TypeInfo;
}

namespace Widgets {

class UIScrollView;

// Put on items inside a scroll view: presses, drags and wheel steps on the item move the view
// (the one set in "scrollView", else the nearest one above the item).
class UIDragScrollView : public Engine::Component, public UIEventHandler {
public:
    static void RegisterMembers(Engine::TypeInfo<UIDragScrollView>& t);

    UIScrollView* scrollView() const;
    void SetScrollView(UIScrollView* view) { _scrollView = view; }

    void OnPointerPress(bool pressed) override;
    void OnPointerDrag(Engine::Vector2 delta) override;
    void OnPointerScroll(float delta) override;

private:
    Engine::Ref<UIScrollView> _scrollView;
};

}  // namespace Widgets
