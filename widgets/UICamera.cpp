/*
 * Turns mouse and touch input into press, move, drag, drop, click, hover and scroll events for
 * interface objects. ProcessInput reads the devices once per frame and calls the Inject methods,
 * which can also be called directly; these drive Press, Move and Release on one pointer's record.
 * Those functions find the topmost object with RaycastIgnoring and deliver events through Send.
 * One EventState is shared by all UICamera components, and handlers can reach the pointer being
 * served through currentTouch.
 */
#include "widgets/UICamera.h"

#include <array>
#include <functional>
#include <map>
#include <string_view>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "widgets/UIEventHandler.h"
#include "widgets/UIPanel.h"
#include "widgets/UIRoot.h"
#include "widgets/UIWidget.h"

namespace Widgets {

namespace {

// State shared by all cameras. Pointers live in a std::map because its elements keep their address
// when others are added: current and the references held during a delivery stay valid if a handler
// injects input for another id.
struct EventState {
    std::map<int, MouseOrTouch> pointers;
    Engine::Ref<Engine::GameObject> hovered;
    Engine::Ref<Engine::GameObject> selected;
    MouseOrTouch* current = nullptr;
    float mouseDragThreshold = 4.0f;
    float touchDragThreshold = 20.0f;
    int64_t lastProcessedFrame = -1;
    Engine::Vector2 lastMousePos;
    bool mouseKnown = false;
    int enabledCameras = 0;
};

EventState& State() {
    static EventState state;
    return state;
}

// The method names under which components without UIEventHandler receive events.
constexpr std::array<std::string_view, 8> kEventMethods = {"OnPress",     "OnClick",   "OnHover", "OnSelect",
                                                           "OnDragStart", "OnDragEnd", "OnDrop",  "OnScroll"};

// Widgets that fail this test let the pointer through to what lies below. Disabled components
// count here although Send skips them, so a widget whose only handler is off still covers others.
bool IsEventTarget(const UIWidget& widget) {
    if (widget.raycastTarget()) return true;
    for (Engine::Component* c : widget.gameObject()->components()) {
        if (dynamic_cast<UIEventHandler*>(c)) return true;
        for (std::string_view name : kEventMethods)
            if (c->type().HasMethod(name)) return true;
    }
    return false;
}

// An object counts as inside itself.
bool IsInside(const Engine::GameObject* object, const Engine::GameObject* ancestor) {
    for (const Engine::GameObject* o = object; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// Finds the topmost event target at a screen point across all active roots. The ignored object and
// its children are skipped, so a dragged item does not hide what lies under it. Panel depth
// decides first: a widget of depth 0 in a panel of depth 1 beats a widget of depth 50 in a panel
// of depth 0.
Engine::GameObject* RaycastIgnoring(Engine::Vector2 screenPos, const Engine::GameObject* ignore) {
    Engine::GameObject* best = nullptr;
    int bestPanelDepth = 0;
    int bestDepth = 0;
    for (UIRoot* root : UIRoot::list()) {
        if (!root->isActiveAndEnabled()) continue;
        // Each root converts the point itself, since the same pixel can be a different world
        // position under another root.
        const Engine::Vector3 world = root->ScreenToWorld(screenPos);
        for (UIWidget* widget : root->gameObject()->GetComponentsInChildren<UIWidget>()) {
            // Geometry first: it is the cheap test that rules out nearly every widget.
            if (!widget->enabled() || !widget->ContainsWorldPoint(world)) continue;
            if (!IsEventTarget(*widget) || widget->gameObject()->IsDestroyed()) continue;
            if (ignore && IsInside(widget->gameObject(), ignore)) continue;
            bool clipped = false;
            // Every panel up the chain can hide the point, so a widget scrolled out of an outer
            // panel is not hit even if its own panel shows it.
            for (UIPanel* p = widget->panel(); p && !clipped; p = p->parentPanel())
                clipped = p->isActiveAndEnabled() && !p->IsVisible(world);
            if (clipped) continue;
            UIPanel* panel = widget->panel();
            // Widgets without a panel compete as if in a panel of depth 0.
            const int panelDepth = panel ? panel->depth() : 0;
            // Later widgets of equal depth are drawn later, so they are on top.
            if (!best || panelDepth > bestPanelDepth ||
                (panelDepth == bestPanelDepth && widget->depth() >= bestDepth)) {
                best = widget->gameObject();
                bestPanelDepth = panelDepth;
                bestDepth = widget->depth();
            }
        }
    }
    return best;
}

// Delivers an event to each enabled component of the target: toolkit handlers directly, others by
// name when their method table has it.
void Send(Engine::GameObject* target, std::string_view name, const Engine::MethodArg& arg,
          const std::function<void(UIEventHandler&)>& call) {
    if (!target || target->IsDestroyed()) return;
    Engine::Ref<Engine::GameObject> guard(target);
    for (Engine::Component* c : target->components()) {
        // Checked before each component, because an earlier handler may have destroyed the target
        // or disabled its siblings.
        if (!guard || c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<UIEventHandler*>(c))
            call(*handler);
        else if (!name.empty())
            c->Invoke(name, arg);
    }
}

// Creates the record on first use, in the unpressed state.
MouseOrTouch& Pointer(int id) {
    MouseOrTouch& p = State().pointers[id];
    p.id = id;
    return p;
}

float ThresholdFor(const MouseOrTouch& p) {
    return p.id == UICamera::kMouseId ? State().mouseDragThreshold : State().touchDragThreshold;
}

// Makes `p` the current pointer for the duration of one delivery.
class CurrentPointer {
public:
    // The previous pointer is put back at the end, so a handler that injects input of its own does
    // not lose the current pointer.
    explicit CurrentPointer(MouseOrTouch* p) : _previous(State().current) { State().current = p; }
    ~CurrentPointer() { State().current = _previous; }
    CurrentPointer(const CurrentPointer&) = delete;
    CurrentPointer& operator=(const CurrentPointer&) = delete;

private:
    MouseOrTouch* _previous;
};

void SetHovered(Engine::GameObject* object) {
    EventState& s = State();
    Engine::GameObject* old = s.hovered.Get();
    if (old == object) return;
    // Stored before the events go out, so handlers asking for the hovered object get the new one.
    // The old object is told first, then the new one.
    s.hovered = object;
    if (old) Send(old, "OnHover", false, [](UIEventHandler& h) { h.OnPointerHover(false); });
    if (object) Send(object, "OnHover", true, [](UIEventHandler& h) { h.OnPointerHover(true); });
}

// Follows the same order as SetHovered. Null clears the selection, and selecting the same object
// again sends nothing.
void Select(Engine::GameObject* object) {
    EventState& s = State();
    Engine::GameObject* old = s.selected.Get();
    if (old == object) return;
    s.selected = object;
    if (old) Send(old, "OnSelect", false, [](UIEventHandler& h) { h.OnPointerSelect(false); });
    if (object) Send(object, "OnSelect", true, [](UIEventHandler& h) { h.OnPointerSelect(true); });
}

// The whole record is reset before OnPress goes out, so a handler may already replace the dragged
// object or cancel the click.
void Press(MouseOrTouch& p, Engine::Vector2 pos) {
    CurrentPointer scope(&p);
    p.pos = p.lastPos = pos;
    p.delta = p.totalDelta = Engine::Vector2();
    p.isPressed = true;
    p.dragStarted = false;
    p.clickNotification = ClickNotification::Always;
    p.pressTime = Engine::Time::unscaledTime();
    Engine::GameObject* hit = RaycastIgnoring(pos, nullptr);
    // Pressed and dragged start out equal but can part: a handler may hand the drag to another
    // object while the release still goes to the pressed one.
    p.pressed = p.current = p.dragged = hit;
    p.lastDragOver = nullptr;
    // Fingers update the hovered object without OnHover events, as they do not hover.
    if (p.id == UICamera::kMouseId)
        SetHovered(hit);
    else
        State().hovered = hit;
    if (hit) Send(hit, "OnPress", true, [](UIEventHandler& h) { h.OnPointerPress(true); });
    // A press on empty space selects null and so clears the selection.
    Select(hit);
}

void Move(MouseOrTouch& p, Engine::Vector2 pos) {
    CurrentPointer scope(&p);
    if (!p.isPressed) {
        // Only the mouse hovers without a press.
        p.pos = p.lastPos = pos;
        if (p.id == UICamera::kMouseId) SetHovered(RaycastIgnoring(pos, nullptr));
        return;
    }
    p.lastPos = p.pos;
    p.pos = pos;
    p.delta = pos - p.lastPos;
    p.totalDelta += p.delta;
    // The total is a vector sum, so movement back and forth cancels out. With a mouse threshold of
    // 4, steps of 3 and 2 pixels in one direction add up to 5 and start the drag.
    if (!p.dragStarted && p.totalDelta.magnitude() > ThresholdFor(p)) {
        p.dragStarted = true;
        // From here on the release no longer counts as a click, unless a handler sets the
        // notification again.
        p.clickNotification = ClickNotification::None;
        if (Engine::GameObject* dragged = p.dragged.Get())
            Send(dragged, "OnDragStart", {}, [](UIEventHandler& h) { h.OnPointerDragStart(); });
    }
    if (!p.dragStarted) return;
    // The dragged object is read again, since OnDragStart may have replaced it.
    Engine::GameObject* over = RaycastIgnoring(pos, p.dragged.Get());
    p.current = over;
    State().hovered = over;
    Engine::GameObject* dragged = p.dragged.Get();
    // Over and out are sent only when the object below changes, with the old one told first.
    if (over != p.lastDragOver.Get()) {
        if (Engine::GameObject* out = p.lastDragOver.Get())
            Send(out, "", {}, [dragged](UIEventHandler& h) { h.OnPointerDragOut(dragged); });
        if (over) Send(over, "", {}, [dragged](UIEventHandler& h) { h.OnPointerDragOver(dragged); });
        p.lastDragOver = over;
    }
    // Only the step of this move is sent. In the example of 3 and 2 pixels, the first drag event
    // carries 2, not 5.
    const Engine::Vector2 delta = p.delta;
    if (dragged) Send(dragged, "", {}, [delta](UIEventHandler& h) { h.OnPointerDrag(delta); });
}

// Ends a press. A cancelled one still sends drag-out, drag-end and OnPress false, so handlers can
// return to rest, but gives neither drop nor click.
void Release(MouseOrTouch& p, Engine::Vector2 pos, bool cancelled) {
    if (!p.isPressed) return;
    // The last stretch is played as a move first, so a drag can still start or reach its final
    // target before the release is judged.
    if (!cancelled && (pos.x != p.pos.x || pos.y != p.pos.y)) Move(p, pos);
    CurrentPointer scope(&p);
    if (cancelled) p.clickNotification = ClickNotification::None;
    // Cleared before any event is sent, so a nested release of the same pointer returns at once.
    p.isPressed = false;
    Engine::GameObject* pressed = p.pressed.Get();
    if (p.dragStarted) {
        Engine::GameObject* dragged = p.dragged.Get();
        // The drop target is found before the drag-end handlers run, as these may move or remove
        // things. The order is drag-out, drag-end, release, drop.
        Engine::GameObject* over = cancelled ? nullptr : RaycastIgnoring(p.pos, dragged);
        p.current = over;
        State().hovered = over;
        if (Engine::GameObject* out = p.lastDragOver.Get())
            Send(out, "", {}, [dragged](UIEventHandler& h) { h.OnPointerDragOut(dragged); });
        if (dragged) Send(dragged, "OnDragEnd", {}, [](UIEventHandler& h) { h.OnPointerDragEnd(); });
        if (pressed) Send(pressed, "OnPress", false, [](UIEventHandler& h) { h.OnPointerPress(false); });
        if (over && dragged && !cancelled)
            Send(over, "OnDrop", Engine::MethodArg(dragged),
                 [dragged](UIEventHandler& h) { h.OnPointerDrop(dragged); });
    } else {
        if (pressed) Send(pressed, "OnPress", false, [](UIEventHandler& h) { h.OnPointerPress(false); });
        // Looked up after OnPress false, so the click reflects what that handler changed. A click
        // needs the same object under the pointer as at the press, still existing, and no
        // CancelClick in between.
        Engine::GameObject* under = cancelled ? nullptr : RaycastIgnoring(p.pos, nullptr);
        p.current = under;
        State().hovered = under;
        if (pressed && under == pressed && p.clickNotification != ClickNotification::None && p.pressed.Get())
            Send(pressed, "OnClick", {}, [](UIEventHandler& h) { h.OnPointerClick(); });
    }
    // The mouse record outlives the press, so its references are dropped here.
    p.pressed = p.dragged = p.lastDragOver = nullptr;
    p.dragStarted = false;
}

}  // namespace

void UICamera::RegisterMembers(Engine::TypeInfo<UICamera>& t) {
    t.Field("useMouse", &UICamera::_useMouse);
    t.Field("useTouch", &UICamera::_useTouch);
}

float UICamera::mouseDragThreshold() {
    return State().mouseDragThreshold;
}
void UICamera::SetMouseDragThreshold(float pixels) {
    // Negative values become 0, at which any movement at all starts a drag.
    State().mouseDragThreshold = pixels < 0 ? 0 : pixels;
}
float UICamera::touchDragThreshold() {
    return State().touchDragThreshold;
}
void UICamera::SetTouchDragThreshold(float pixels) {
    State().touchDragThreshold = pixels < 0 ? 0 : pixels;
}

Engine::GameObject* UICamera::Raycast(Engine::Vector2 screenPos) {
    Engine::GameObject* hit = RaycastIgnoring(screenPos, nullptr);
    // A query with a side effect: hoveredObject changes, but no OnHover is sent.
    State().hovered = hit;
    return hit;
}

Engine::GameObject* UICamera::hoveredObject() {
    return State().hovered.Get();
}
Engine::GameObject* UICamera::selectedObject() {
    return State().selected.Get();
}
void UICamera::SetSelectedObject(Engine::GameObject* object) {
    Select(object);
}
MouseOrTouch* UICamera::currentTouch() {
    return State().current;
}

void UICamera::CancelClick() {
    // Works only during a delivery; at other times there is no current pointer and the call does
    // nothing.
    if (MouseOrTouch* p = State().current) p->clickNotification = ClickNotification::None;
}

bool UICamera::isDragging() {
    for (const auto& [id, p] : State().pointers)
        if (p.isPressed && p.dragStarted) return true;
    return false;
}

void UICamera::InjectPress(Engine::Vector2 pos, int id) {
    MouseOrTouch& p = Pointer(id);
    if (p.isPressed) Release(p, p.pos, true);  // a lost release: end the old press quietly
    Press(p, pos);
}

void UICamera::InjectMove(Engine::Vector2 pos, int id) {
    Move(Pointer(id), pos);
}

void UICamera::InjectRelease(Engine::Vector2 pos, int id) {
    Release(Pointer(id), pos, false);
    // Finger records end with the touch. The mouse record stays, since the mouse goes on hovering.
    if (id != kMouseId) State().pointers.erase(id);
}

void UICamera::InjectCancel(int id) {
    // Looks the id up instead of calling Pointer, which would create a record for an unknown
    // finger.
    auto it = State().pointers.find(id);
    if (it == State().pointers.end()) return;
    Release(it->second, it->second.pos, true);
    if (id != kMouseId) State().pointers.erase(id);
}

void UICamera::InjectScroll(Engine::Vector2 pos, float delta) {
    MouseOrTouch& p = Pointer(kMouseId);
    // Scrolling borrows the mouse record as the current pointer but leaves its position and press
    // state alone.
    CurrentPointer scope(&p);
    Engine::GameObject* hit = RaycastIgnoring(pos, nullptr);
    State().hovered = hit;
    NotifyScroll(hit, delta);
}

void UICamera::InjectTap(Engine::Vector2 pos, int id) {
    InjectPress(pos, id);
    InjectRelease(pos, id);
}

// The first caller in a frame decides: its mouse and touch flags apply, and later calls in that
// frame return at once.
void UICamera::ProcessInput(bool useMouse, bool useTouch) {
    EventState& s = State();
    const int64_t frame = Engine::Time::frameCount();
    if (frame < s.lastProcessedFrame) Reset();  // the world was reset: old pointers are gone
    if (frame == s.lastProcessedFrame) return;  // several UICamera components share one event system
    s.lastProcessedFrame = frame;

    const auto& touches = Engine::Input::touches();
    if (useTouch && !touches.empty()) {
        for (const Engine::Touch& t : touches) {
            switch (t.phase) {
                case Engine::TouchPhase::Began:
                    InjectPress(t.position, t.fingerId);
                    break;
                case Engine::TouchPhase::Moved:
                    InjectMove(t.position, t.fingerId);
                    break;
                case Engine::TouchPhase::Stationary:
                    break;
                case Engine::TouchPhase::Ended:
                    InjectRelease(t.position, t.fingerId);
                    break;
                case Engine::TouchPhase::Canceled:
                    InjectCancel(t.fingerId);
                    break;
            }
        }
        // While there are touches the mouse is not read, so one frame feeds the pointers from only
        // one of the two.
        return;
    }
    if (!useMouse) return;
    const Engine::Vector3 m = Engine::Input::mousePosition();
    const Engine::Vector2 pos(m.x, m.y);
    // Press, move and release are handled in this order, so a button that goes down and up within
    // one frame still makes a complete click.
    if (Engine::Input::GetMouseButtonDown(0)) InjectPress(pos, kMouseId);
    // Before the first reading there is no earlier position to compare with, so one move is sent
    // regardless.
    if (!s.mouseKnown || pos.x != s.lastMousePos.x || pos.y != s.lastMousePos.y) InjectMove(pos, kMouseId);
    s.lastMousePos = pos;
    s.mouseKnown = true;
    if (Engine::Input::GetMouseButtonUp(0)) InjectRelease(pos, kMouseId);
    const Engine::Vector2 wheel = Engine::Input::mouseScrollDelta();
    if (wheel.y != 0.0f) InjectScroll(pos, wheel.y);
}

// Forgets all pointers without sending any events. The drag thresholds stay, and so does the
// camera count, because enabled components will still subtract themselves later.
void UICamera::Reset() {
    EventState& s = State();
    s.pointers.clear();
    s.hovered = nullptr;
    s.selected = nullptr;
    s.current = nullptr;
    s.lastProcessedFrame = -1;
    s.mouseKnown = false;
}

// The Notify methods send one event straight to a target, with no raycast and no change to
// pointer, hover or selection state.
void UICamera::NotifyPress(Engine::GameObject* target, bool pressed) {
    Send(target, "OnPress", pressed, [pressed](UIEventHandler& h) { h.OnPointerPress(pressed); });
}
void UICamera::NotifyClick(Engine::GameObject* target) {
    Send(target, "OnClick", {}, [](UIEventHandler& h) { h.OnPointerClick(); });
}
void UICamera::NotifyDrag(Engine::GameObject* target, Engine::Vector2 delta) {
    Send(target, "", {}, [delta](UIEventHandler& h) { h.OnPointerDrag(delta); });
}
void UICamera::NotifyScroll(Engine::GameObject* target, float delta) {
    Send(target, "OnScroll", delta, [delta](UIEventHandler& h) { h.OnPointerScroll(delta); });
}

void UICamera::ProcessInputWithoutCamera() {
    // Lets input run when no UICamera is enabled; with one enabled, its Update does the work.
    if (State().enabledCameras == 0) ProcessInput();
}

void UICamera::OnEnable() {
    // Must stay paired with the decrement in OnDisable, as ProcessInputWithoutCamera relies on the
    // count returning to 0.
    ++State().enabledCameras;
}
void UICamera::OnDisable() {
    --State().enabledCameras;
}
void UICamera::Update() {
    ProcessInput(_useMouse, _useTouch);
}

}  // namespace Widgets

ENGINE_REGISTER_COMPONENT(Widgets::UICamera)
