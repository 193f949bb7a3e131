/*
 * Keeps input in two layers: what the setters report, and what the getters read. BeginFrame
 * carries the first over to the second, so reads between two BeginFrame calls agree however often
 * a backend reports, unless Reset clears both layers. Scroll and text add up between frames, while
 * the mouse position and the touches keep only the latest report.
 */
#include "engine/core/Input.h"

#include <array>

namespace Engine {

namespace {
constexpr int kButtons = 3;
constexpr int kKeys = static_cast<int>(KeyCode::Count);

// A button or key: what the backend reported since the last frame, and this frame's state.
struct ButtonState {
    bool reportedHeld = false;
    bool pressedSinceFrame = false;
    bool releasedSinceFrame = false;
    bool held = false;
    bool down = false;
    bool up = false;

    // Only a change sets a flag, so repeated reports of a held key make no new press.
    void Report(bool nowHeld) {
        if (nowHeld && !reportedHeld) pressedSinceFrame = true;
        if (!nowHeld && reportedHeld) releasedSinceFrame = true;
        reportedHeld = nowHeld;
    }
    void BeginFrame() {
        down = pressedSinceFrame;
        up = releasedSinceFrame;
        // Counts a press that is already over: pressed and released between two frames gives down,
        // up and held all true for one frame, then all false in the next.
        held = reportedHeld || pressedSinceFrame;
        pressedSinceFrame = releasedSinceFrame = false;
    }
};

struct InputState {
    std::array<ButtonState, kButtons> mouse;
    std::array<ButtonState, kKeys> keys;
    Vector2 reportedMouse;
    Vector2 mouse_position;
    Vector2 reportedScroll;
    Vector2 scroll;
    std::string reportedText;
    std::string text;
    bool touchesReported = false;
    std::vector<Touch> reportedTouches;
    std::vector<Touch> touches;
};
InputState& State() {
    static InputState s;
    return s;
}
}  // namespace

bool Input::GetMouseButton(int b) {
    return b >= 0 && b < kButtons && State().mouse[b].held;
}
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < kButtons && State().mouse[b].down;
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < kButtons && State().mouse[b].up;
}
Vector3 Input::mousePosition() {
    return Vector3(State().mouse_position);
}
Vector2 Input::mouseScrollDelta() {
    return State().scroll;
}

static bool ValidKey(KeyCode k) {
    // Refuses the zero key code and anything from Count up, which also keeps the array index in
    // range.
    return static_cast<int>(k) > 0 && static_cast<int>(k) < kKeys;
}
bool Input::GetKey(KeyCode k) {
    return ValidKey(k) && State().keys[static_cast<int>(k)].held;
}
bool Input::GetKeyDown(KeyCode k) {
    return ValidKey(k) && State().keys[static_cast<int>(k)].down;
}
bool Input::GetKeyUp(KeyCode k) {
    return ValidKey(k) && State().keys[static_cast<int>(k)].up;
}
const std::string& Input::inputString() {
    return State().text;
}

int Input::touchCount() {
    return static_cast<int>(State().touches.size());
}
Touch Input::GetTouch(int index) {
    const auto& t = State().touches;
    return (index >= 0 && index < static_cast<int>(t.size())) ? t[static_cast<size_t>(index)] : Touch();
}
const std::vector<Touch>& Input::touches() {
    return State().touches;
}

void Input::SetMousePosition(Vector2 p) {
    State().reportedMouse = p;
}
void Input::SetMouseButton(int b, bool held) {
    if (b >= 0 && b < kButtons) State().mouse[b].Report(held);
}
void Input::AddMouseScroll(Vector2 d) {
    State().reportedScroll += d;
}
void Input::SetKey(KeyCode k, bool held) {
    if (ValidKey(k)) State().keys[static_cast<int>(k)].Report(held);
}
void Input::AddInputString(std::string_view text) {
    State().reportedText += text;
}
void Input::SetTouches(std::vector<Touch> touches) {
    State().reportedTouches = std::move(touches);
    // Tells a report of no touches, which empties the list, from no report at all, which ages the
    // old touches.
    State().touchesReported = true;
}

void Input::BeginFrame() {
    InputState& s = State();
    for (auto& b : s.mouse) b.BeginFrame();
    for (auto& k : s.keys) k.BeginFrame();
    s.mouse_position = s.reportedMouse;
    s.scroll = s.reportedScroll;
    s.reportedScroll = Vector2();
    s.text = std::move(s.reportedText);
    // A moved-from string has unspecified content, so it is emptied before more text is added.
    s.reportedText.clear();
    if (s.touchesReported) {
        s.touches = std::move(s.reportedTouches);
        s.reportedTouches.clear();
        s.touchesReported = false;
    } else {
        // Finished touches must go before the loop below overwrites their phase, or they would
        // stay on as Stationary.
        std::erase_if(s.touches, [](const Touch& t) {
            return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        });
        for (Touch& t : s.touches) {
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = Vector2();
        }
    }
}

void Input::Reset() {
    // Held buttons are forgotten too: a key still down reads as up until it is reported again, and
    // that report counts as a new press.
    State() = InputState();
}

}  // namespace Engine
