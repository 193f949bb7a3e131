/*
 * Snaps a scroll view to one of its pages once a drag ends. While enabled, the component listens
 * to the view's drag events: the start stores the view's position along its axis, the end runs
 * Recenter, which picks a page and hands it to CenterOn. CenterOn turns the page's distance from
 * the panel's centre into a target position for a SpringPanel, which does the moving over time.
 * The page centred last is remembered and serves as the starting page for the next threshold
 * check.
 */
#include "widgets/UICenterOnChild.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "widgets/SpringPanel.h"
#include "widgets/UIPanel.h"
#include "widgets/UIScrollView.h"

namespace Widgets {

namespace {
// The position along the view's scrolling axis.
float AlongAxis(const UIScrollView& view, Engine::Vector3 v) {
    return view.movement() == Movement::Vertical ? v.y : v.x;
}
}  // namespace

void UICenterOnChild::RegisterMembers(Engine::TypeInfo<UICenterOnChild>& t) {
    t.Field("springStrength", &UICenterOnChild::_springStrength);
    t.Field("nextPageThreshold", &UICenterOnChild::_nextPageThreshold);
    t.Method("Recenter", &UICenterOnChild::Recenter);
}

UIScrollView* UICenterOnChild::FindScrollView() const {
    return GetComponentInParent<UIScrollView>();
}

void UICenterOnChild::Hook() {
    UIScrollView* view = FindScrollView();
    // Recenter calls this again, so a second subscription to the same view must be avoided. If no
    // view is found, an existing subscription is left as it is.
    if (!view || _hooked.Get() == view) return;
    Unhook();
    _hooked = view;
    // The callbacks hold a Ref instead of a raw this and test it before use, since the view can
    // outlive this component.
    Engine::Ref<UICenterOnChild> self(this);
    _dragStartedId = view->onDragStarted.Add([self] {
        if (UICenterOnChild* c = self.Get(); c && c->_hooked)
            c->_dragStartPosition = AlongAxis(*c->_hooked, c->_hooked->transform().localPosition());
    });
    _dragFinishedId = view->onDragFinished.Add([self] {
        if (UICenterOnChild* c = self.Get(); c && c->isActiveAndEnabled()) c->Recenter();
    });
}

void UICenterOnChild::Unhook() {
    if (UIScrollView* view = _hooked.Get()) {
        view->onDragStarted.Remove(_dragStartedId);
        view->onDragFinished.Remove(_dragFinishedId);
    }
    _hooked = nullptr;
}

void UICenterOnChild::OnEnable() {
    Hook();
}
void UICenterOnChild::OnDisable() {
    Unhook();
}

void UICenterOnChild::Recenter() {
    Hook();
    UIScrollView* view = FindScrollView();
    UIPanel* panel = view ? view->panel() : nullptr;
    if (!view || !panel) return;
    const auto corners = panel->worldCorners();
    const Engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;

    std::vector<Engine::GameObject*> pages;
    for (Engine::GameObject* child : gameObject()->children())
        if (child->activeSelf() && !child->IsDestroyed()) pages.push_back(child);
    // With no active child the view stays where the drag left it and _centered keeps its value.
    if (pages.empty()) return;

    size_t closest = 0;
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < pages.size(); ++i) {
        const float d = (pages[i]->transform().position() - centre).sqrMagnitude();
        // The strict comparison lets the earlier child win when two are equally near.
        if (d < best) {
            best = d;
            closest = i;
        }
    }
    if (_nextPageThreshold > 0.0f) {
        // A long drag moves at least one page on, even when it stopped short of the middle.
        const float moved = AlongAxis(*view, view->transform().localPosition()) - _dragStartPosition;
        Engine::GameObject* previous = _centered.Get();
        const auto it = std::find(pages.begin(), pages.end(), previous);
        // Paging needs a known starting page, so it is skipped when nothing was centred yet or
        // that page is no longer among the active children.
        if (it != pages.end() && std::fabs(moved) > _nextPageThreshold) {
            const size_t current = static_cast<size_t>(it - pages.begin());
            // Content dragged left (or up in a vertical view: content moves up) shows the next page.
            const bool forward = view->movement() == Movement::Vertical ? moved > 0.0f : moved < 0.0f;
            // The nearest page is overridden when it does not already lie further on in the drag's
            // direction. With a threshold of 50, page 1 centred and a horizontal move of -80, a
            // nearest page of 1 becomes 2, while a nearest page of 3 stays 3. The first and last
            // pages have no neighbour beyond them, so there the nearest page stands.
            if (forward && closest <= current && current + 1 < pages.size()) closest = current + 1;
            if (!forward && closest >= current && current > 0) closest = current - 1;
        }
    }
    CenterOn(&pages[closest]->transform());
}

void UICenterOnChild::CenterOn(Engine::Transform* target) {
    UIScrollView* view = FindScrollView();
    UIPanel* panel = view ? view->panel() : nullptr;
    if (!target || !view || !panel) return;
    Engine::Transform& panelTransform = panel->transform();
    const auto corners = panel->worldCorners();
    const Engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    Engine::Vector3 offset = panelTransform.InverseTransformPoint(target->position()) -
                             panelTransform.InverseTransformPoint(centre);
    // An axis the view cannot scroll on is left out, so a page placed off that axis does not pull
    // the panel sideways.
    if (!view->canMoveHorizontally()) offset.x = 0.0f;
    if (!view->canMoveVertically()) offset.y = 0.0f;
    offset.z = 0.0f;

    view->SetCurrentMomentum(Engine::Vector3());
    // Set before onCenter runs, so a handler that reads centeredObject gets the new page.
    _centered = target->gameObject();
    // The panel moves opposite to the offset: a page 300 units right of the centre, with the panel
    // at x = -100, gives a target of x = -400.
    SpringPanel* spring =
        SpringPanel::Begin(panel->gameObject(), panelTransform.localPosition() - offset, _springStrength);
    Engine::Ref<UICenterOnChild> self(this);
    spring->onFinished = [self] {
        if (UICenterOnChild* c = self.Get(); c && c->onFinished) {
            // Calling a copy keeps the running function alive even if the handler replaces
            // onFinished or destroys this component.
            auto finished = c->onFinished;
            finished();
        }
    };
    if (onCenter) {
        auto centred = onCenter;
        centred(target->gameObject());
    }
}

}  // namespace Widgets

ENGINE_REGISTER_COMPONENT(Widgets::UICenterOnChild)
