/*
 * Finds interface objects by a target string and plays taps, holds, typing, drags, keys, checks
 * and screenshots on them. An action method only builds a step; the game is touched when the step
 * is called, once a frame, until its outcome is something other than Running. A target goes
 * through Candidates, which lists the active matches, and Find, which picks one; actions by finger
 * then ask TouchPoint for a spot the interface camera really hits and inject the touch there.
 * Steps that last several frames keep their progress behind a shared pointer, so copies of a step
 * count on together. A finished step is not to be called again, since some would start over.
 */
#include "tools/bot/BotScreenDriver.h"

#include <array>
#include <cmath>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/KeyCode.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "tools/bot/BotScreenshot.h"
#include "widgets/UIButton.h"
#include "widgets/UICamera.h"
#include "widgets/UIEventListener.h"
#include "widgets/UIInput.h"
#include "widgets/UILabel.h"
#include "widgets/UIRoot.h"
#include "widgets/UIToggle.h"
#include "widgets/UIWidget.h"

namespace PawmarkBot {

namespace {
using Engine::GameObject;
using Engine::Vector2;
using Outcome = BotScreenDriver::Outcome;

// The touch the bot plays with; the engine's own input never reports this finger in a headless run.
constexpr int kFinger = 0;
constexpr const char* kTextPrefix = "text:";
// Labels inside a button sit this many levels below the button's object at most.
constexpr int kButtonSearchDepth = 3;

// Empty names are dropped, so "/Menu//Shop/" gives Menu, Shop. The leading slash is lost here as
// well; Candidates looks for it in the path itself.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> names;
    std::string name;
    for (char c : path) {
        if (c == '/') {
            if (!name.empty()) names.push_back(name);
            name.clear();
        } else {
            name += c;
        }
    }
    if (!name.empty()) names.push_back(name);
    return names;
}

// Compares from the last name upwards: "Shop/Buy" matches an object Buy whose direct parent is
// Shop, at whatever depth they sit. With `anchored` the walk must have run out of parents, so the
// first name has to be a root object.
bool EndsWithPath(const GameObject* object, const std::vector<std::string>& names, bool anchored) {
    const GameObject* at = object;
    for (size_t i = names.size(); i-- > 0;) {
        if (!at || at->name() != names[i]) return false;
        at = at->parent();
    }
    // After the loop `at` is the parent of the object that matched the first name; null means that
    // object is a root.
    return !anchored || at == nullptr;
}

// Adds parents before their children. An inactive object ends the walk for its whole branch, as
// nothing below it can be active in the hierarchy.
void CollectActive(GameObject* object, std::vector<GameObject*>& out) {
    if (!object->activeInHierarchy()) return;
    out.push_back(object);
    for (GameObject* child : object->children()) CollectActive(child, out);
}

// Objects of the scene come first, those kept across scene loads after them. Find searches from
// the back, so among equal matches a kept object wins over one of the scene.
std::vector<GameObject*> ActiveObjects() {
    std::vector<GameObject*> all;
    for (GameObject* root : Engine::SceneManager::GetRootGameObjects()) CollectActive(root, all);
    for (GameObject* root : Engine::SceneManager::GetDontDestroyOnLoadObjects()) CollectActive(root, all);
    return all;
}

bool IsControl(const GameObject* object) {
    return object->GetComponent<Widgets::UIButton>() || object->GetComponent<Widgets::UIToggle>() ||
           object->GetComponent<Widgets::UIEventListener>() || object->GetComponent<Widgets::UIInput>();
}

// The button, toggle or field a label belongs to, else the label's own object.
GameObject* ControlOf(GameObject* labelObject) {
    // Looks at the label's own object and up to three parents; the nearest control wins. A label
    // with no control that near stands for itself, so plain texts can be targets too.
    GameObject* at = labelObject;
    for (int level = 0; at && level <= kButtonSearchDepth; ++level, at = at->parent()) {
        if (IsControl(at)) return at;
    }
    return labelObject;
}

// True for the object itself and for everything below it; the order of the arguments matters.
bool IsSameOrInside(const GameObject* inner, const GameObject* outer) {
    for (const GameObject* at = inner; at; at = at->parent()) {
        if (at == outer) return true;
    }
    return false;
}

// The object's own widget comes before one found below it. Null when there is neither, which
// ScreenPoint turns into "no point".
const Widgets::UIWidget* WidgetOf(const GameObject* object) {
    if (const auto* own = object->GetComponent<Widgets::UIWidget>()) return own;
    return object->GetComponentInChildren<Widgets::UIWidget>();
}

std::string Point(Vector2 p) {
    std::ostringstream text;
    text << "(" << std::lround(p.x) << ", " << std::lround(p.y) << ")";
    return text.str();
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// A step that finds its target first and fails with the reason when it cannot.
template <class Then>
BotScreenDriver::Step WithTarget(const std::string& target, Then then) {
    // The target is looked up again on every call, so no object pointer is held from one frame to
    // the next, when the game may have destroyed it.
    return [target, then]() mutable -> Outcome {
        std::string why;
        GameObject* object = BotScreenDriver::Find(target, why);
        if (!object) return Outcome::Failed(why);
        return then(object);
    };
}

// Runs `act` once (it presses, types, ...), then waits `frames` frames so that the game has seen it.
BotScreenDriver::Step ThenFrames(std::function<Outcome()> act, int frames) {
    // -1 means that `act` has not succeeded yet. With `frames` 1 the first call acts, sets 1 and
    // returns Running with 0 left; the second returns Done.
    auto left = std::make_shared<int>(-1);
    return [act, left, frames]() -> Outcome {
        if (*left < 0) {
            Outcome first = act();
            // The counter stays at -1 here, so an `act` that is still running is called again next
            // frame, and a failure ends the step without waiting.
            if (first.status != Outcome::Status::Done) return first;
            *left = frames;
        }
        return (*left)-- > 0 ? Outcome::Running() : Outcome::Done();
    };
}
}  // namespace

BotScreenDriver::BotScreenDriver() = default;
BotScreenDriver::~BotScreenDriver() = default;

// Takes ownership. Steps from Screenshot hold a plain pointer to this object, so it must not be
// replaced while one of them is being played.
void BotScreenDriver::SetScreenshot(std::unique_ptr<BotScreenshot> screenshot) {
    _screenshot = std::move(screenshot);
}

// ---- lookups ------------------------------------------------------------------------------------------

std::vector<GameObject*> BotScreenDriver::Candidates(const std::string& target) {
    std::vector<GameObject*> found;
    // "text:WORDS", or "PATH/text:WORDS" for a label under the objects that PATH names.
    const size_t textAt = target.rfind(kTextPrefix);
    // The prefix counts only at the start or right after a slash: "Shop/text:Buy" splits into the
    // path "Shop/" and the words "Buy", while "context:1" stays an ordinary object name.
    const bool byText = textAt != std::string::npos && (textAt == 0 || target[textAt - 1] == '/');
    const std::string path = byText ? target.substr(0, textAt) : target;
    std::vector<GameObject*> scopes;
    const std::vector<std::string> names = SplitPath(path);
    const bool anchored = !path.empty() && path.front() == '/';
    for (GameObject* object : ActiveObjects()) {
        if (!names.empty() && EndsWithPath(object, names, anchored)) scopes.push_back(object);
    }
    // For a plain path the scopes are the result. An empty path leaves them empty, which Find
    // reports as no active object.
    if (!byText) return scopes;
    const std::string text = target.substr(textAt + std::char_traits<char>::length(kTextPrefix));
    // Without path names every label is in scope; otherwise it must be one of the scope objects or
    // lie below one.
    auto inScope = [&](const GameObject* object) {
        if (names.empty()) return true;
        for (const GameObject* scope : scopes) {
            if (IsSameOrInside(object, scope)) return true;
        }
        return false;
    };
    for (GameObject* object : ActiveObjects()) {
        const auto* label = object->GetComponent<Widgets::UILabel>();
        // The words must match the whole label exactly, including case and spaces. What is
        // returned is the control around the label, so a button with two equal labels is listed
        // twice, which does no harm to Find.
        if (label && label->enabled() && label->text() == text && inScope(object))
            found.push_back(ControlOf(object));
    }
    return found;
}

// Sets `why` only when it returns null. A returned object is active but may still be hidden or
// covered, so callers check for themselves what they need.
GameObject* BotScreenDriver::Find(const std::string& target, std::string& why) {
    const std::vector<GameObject*> found = Candidates(target);
    if (found.empty()) {
        why = "no active object " + Quoted(target);
        return nullptr;
    }
    // A player sees the one on top: prefer what a touch at its centre reaches, then what is shown.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        // Why one candidate cannot be touched does not matter while others remain; the action asks
        // TouchPoint again and reports the reason for the object chosen.
        std::string ignored;
        if (IsShown(*it) && TouchPoint(*it, ignored)) return *it;
    }
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        if (IsShown(*it)) return *it;
    }
    // Nothing is shown, yet the object exists: returning it lets the caller say "is hidden" or "is
    // covered" instead of "no active object".
    return found.back();
}

std::string BotScreenDriver::PathOf(const GameObject* object) {
    std::string path;
    for (const GameObject* at = object; at; at = at->parent())
        path = at->name() + (path.empty() ? "" : "/" + path);
    return path;
}

// An object with a widget of its own is judged by that widget alone. One without is shown as soon
// as a single widget below it is visible.
bool BotScreenDriver::IsShown(const GameObject* object) {
    if (!object || !object->activeInHierarchy()) return false;
    if (const auto* own = object->GetComponent<Widgets::UIWidget>()) return own->isVisible();
    const std::vector<Widgets::UIWidget*> widgets = object->GetComponentsInChildren<Widgets::UIWidget>();
    if (widgets.empty()) return true;  // a plain object: shown as far as its activity goes
    for (const Widgets::UIWidget* widget : widgets) {
        if (widget->isVisible()) return true;
    }
    return false;
}

// A field answers with its value before any label is read. An input below the object is not looked
// for, so a container answers with its first label. Nullopt means no text at all, which differs
// from an empty text.
std::optional<std::string> BotScreenDriver::TextOf(const GameObject* object) {
    if (!object) return std::nullopt;
    if (const auto* input = object->GetComponent<Widgets::UIInput>()) return input->value();
    if (const auto* label = object->GetComponent<Widgets::UILabel>()) return label->text();
    if (const auto* label = object->GetComponentInChildren<Widgets::UILabel>()) return label->text();
    return std::nullopt;
}

// The centre of the object's widget in screen pixels, whether or not it is on screen. Nullopt for
// a null object, one without a widget, or a widget under no interface root.
std::optional<Vector2> BotScreenDriver::ScreenPoint(const GameObject* object) {
    const Widgets::UIWidget* widget = object ? WidgetOf(object) : nullptr;
    const Widgets::UIRoot* root = widget ? Widgets::UIRoot::FindFor(widget->gameObject()) : nullptr;
    if (!root) return std::nullopt;
    return root->WorldToScreen(widget->worldCenter());
}

// Returns the centre when a touch there arrives, else the first grid point that works, else
// nullopt with the reason in `why`. A target fully covered costs up to 83 raycasts: the centre, 81
// grid points and the centre again for the message.
std::optional<Vector2> BotScreenDriver::TouchPoint(const GameObject* object, std::string& why) {
    const std::optional<Vector2> centre = ScreenPoint(object);
    const std::string path = Quoted(PathOf(object));
    if (!centre) {
        why = path + " has no widget under an interface root";
        return std::nullopt;
    }
    auto onScreen = [](Vector2 p) {
        // The far edges are outside: on a screen 1280 wide the last pixel is 1279.
        return p.x >= 0 && p.y >= 0 && p.x < Engine::Screen::width() && p.y < Engine::Screen::height();
    };
    // The label of a button passes the touch to the button; a button's child takes it for the button.
    auto reaches = [object](Vector2 p) {
        const GameObject* hit = Widgets::UICamera::Raycast(p);
        return hit && (IsSameOrInside(hit, object) || IsSameOrInside(object, hit));
    };
    if (onScreen(*centre) && reaches(*centre)) return centre;
    // A player touches what shows of a widget: a long text in a scroll view, a half-covered card. The
    // widget's rectangle is tried on a grid, rows from the top.
    const Widgets::UIWidget* widget = WidgetOf(object);
    // Neither the widget nor the root can be null here: the centre was found, and ScreenPoint
    // needs both for it.
    const Widgets::UIRoot* root = Widgets::UIRoot::FindFor(widget->gameObject());
    const std::array<Engine::Vector3, 4> corners = widget->worldCorners();
    const Vector2 bottomLeft = root->WorldToScreen(corners[0]);
    const Vector2 topRight = root->WorldToScreen(corners[2]);
    constexpr int kGrid = 9;
    for (int row = 0; row < kGrid; ++row) {
        for (int column = 0; column < kGrid; ++column) {
            // Points sit in the middle of their cells, never on the widget's edge. On a widget 90
            // pixels wide the columns fall at 5, 15, up to 85; `v` starts near 1 because screen y
            // grows upwards.
            const float u = (column + 0.5f) / kGrid;
            const float v = 1.0f - (row + 0.5f) / kGrid;
            const Vector2 p(bottomLeft.x + (topRight.x - bottomLeft.x) * u,
                            bottomLeft.y + (topRight.y - bottomLeft.y) * v);
            if (onScreen(p) && reaches(p)) return p;
        }
    }
    // The reason describes the centre, although the grid was tried too, since that is the point a
    // reader can check.
    if (!onScreen(*centre)) {
        why = path + " is off screen at " + Point(*centre);
    } else if (const GameObject* hit = Widgets::UICamera::Raycast(*centre)) {
        why = path + " is covered at " + Point(*centre) + " by " + Quoted(PathOf(hit));
    } else {
        why = "nothing takes a touch at " + Point(*centre) + ", the centre of " + path;
    }
    return std::nullopt;
}

// ---- actions ------------------------------------------------------------------------------------------

BotScreenDriver::Step BotScreenDriver::Tap(const std::string& target) {
    return ThenFrames(WithTarget(target,
                                 [](GameObject* object) {
                                     // The point is worked out in the same call that injects the
                                     // tap, so the object cannot move in between.
                                     std::string why;
                                     const std::optional<Vector2> point = TouchPoint(object, why);
                                     if (!point) return Outcome::Failed(why);
                                     Widgets::UICamera::InjectTap(*point, kFinger);
                                     return Outcome::Done();
                                 }),
                      1);
}

BotScreenDriver::Step BotScreenDriver::Hold(const std::string& target, double seconds) {
    struct State {
        bool pressed = false;
        Vector2 point;
        float until = 0;
    };
    // Shared by the press and by the returned step, which it tells that the finger is down.
    auto state = std::make_shared<State>();
    // Held for game time, as press-and-hold widgets count it.
    Step press = WithTarget(target, [state, seconds](GameObject* object) {
        std::string why;
        const std::optional<Vector2> point = TouchPoint(object, why);
        if (!point) return Outcome::Failed(why);
        Widgets::UICamera::InjectPress(*point, kFinger);
        state->pressed = true;
        state->point = *point;
        // The time runs from the press, not from the building of the step. Unscaled time goes on
        // when the game slows or stops its scaled clock.
        state->until = Engine::Time::unscaledTime() + static_cast<float>(seconds);
        return Outcome::Running();
    });
    return [state, press]() {
        // The target is looked up until the press succeeds and not after it, so the hold goes on
        // even when pressing changes or removes the object.
        if (!state->pressed) return press();
        if (Engine::Time::unscaledTime() < state->until) return Outcome::Running();
        // Releases where it pressed. With zero seconds this happens on the call after the press,
        // so press and release never share one call.
        Widgets::UICamera::InjectRelease(state->point, kFinger);
        return Outcome::Done();
    };
}

BotScreenDriver::Step BotScreenDriver::Type(const std::string& target, const std::string& text) {
    return ThenFrames(
        WithTarget(target,
                   [text](GameObject* object) {
                       auto* input = object->GetComponent<Widgets::UIInput>();
                       // The target may be a container around the field; the tap then goes to the
                       // field's own object.
                       if (!input) input = object->GetComponentInChildren<Widgets::UIInput>();
                       if (!input) return Outcome::Failed(Quoted(PathOf(object)) + " is no input field");
                       std::string why;
                       const std::optional<Vector2> point = TouchPoint(input->gameObject(), why);
                       if (!point) return Outcome::Failed(why);
                       Widgets::UICamera::InjectTap(*point, kFinger);
                       // Typed text goes to the engine's input and not to a named field, so
                       // without this check it could land in another field or nowhere.
                       if (!input->isSelected())
                           return Outcome::Failed("a tap on " + Quoted(PathOf(object)) +
                                                  " does not select its field");
                       // Reaches the field with the next frame's input, as typing does.
                       Engine::Input::AddInputString(text);
                       return Outcome::Done();
                   }),
        2);
}

// `dx` and `dy` are in screen pixels from the touch point, positive `dy` upwards. The step takes
// one call for the press and `frames` calls for the moves.
BotScreenDriver::Step BotScreenDriver::Drag(const std::string& target, float dx, float dy, int frames) {
    struct State {
        bool pressed = false;
        Vector2 start;
        int step = 0;
    };
    auto state = std::make_shared<State>();
    // At least one move: zero would divide by zero below.
    frames = std::max(frames, 1);
    Step press = WithTarget(target, [state](GameObject* object) {
        std::string why;
        const std::optional<Vector2> point = TouchPoint(object, why);
        if (!point) return Outcome::Failed(why);
        Widgets::UICamera::InjectPress(*point, kFinger);
        state->pressed = true;
        state->start = *point;
        return Outcome::Running();
    });
    return [state, press, dx, dy, frames]() {
        if (!state->pressed) return press();
        // One move a frame, so that scroll views and drawers see a finger's speed.
        ++state->step;
        const float t = static_cast<float>(state->step) / static_cast<float>(frames);
        // Each position is computed from the start, so rounding does not add up and the last one
        // is the full distance. With `dx` 300 and 3 frames the finger goes to 100, 200 and 300,
        // and is released in the same call as the last move.
        const Vector2 at(state->start.x + dx * t, state->start.y + dy * t);
        Widgets::UICamera::InjectMove(at, kFinger);
        if (state->step < frames) return Outcome::Running();
        Widgets::UICamera::InjectRelease(at, kFinger);
        return Outcome::Done();
    };
}

BotScreenDriver::Step BotScreenDriver::Key(const std::string& name) {
    // None doubles as the mark of an unknown name. The step then ends as Invalid, a mistake in the
    // script, rather than Failed, which speaks of the game's state.
    Engine::KeyCode key = Engine::KeyCode::None;
    if (name == "back" || name == "escape") key = Engine::KeyCode::Escape;
    if (name == "return" || name == "enter") key = Engine::KeyCode::Return;
    if (name == "backspace") key = Engine::KeyCode::Backspace;
    if (key == Engine::KeyCode::None) {
        return [name] { return Outcome::Invalid("no key " + Quoted(name) + " (back, return, backspace)"); };
    }
    // Held for one frame: the next frame reads it as pressed, the one after as released.
    auto frame = std::make_shared<int>(0);
    return [key, frame]() {
        switch ((*frame)++) {
            case 0:
                Engine::Input::SetKey(key, true);
                return Outcome::Running();
            case 1:
                Engine::Input::SetKey(key, false);
                return Outcome::Running();
            default:
                return Outcome::Done();
        }
    };
}

BotScreenDriver::Step BotScreenDriver::ExpectShown(const std::string& target, bool shown) {
    return [target, shown]() {
        std::string why;
        GameObject* object = Find(target, why);
        // A target that does not exist counts as not shown. As Find prefers shown candidates, this
        // is false only when none of the matches is shown.
        const bool isShown = object && IsShown(object);
        if (isShown == shown) return Outcome::Done();
        if (shown) return Outcome::Failed(object ? Quoted(PathOf(object)) + " is hidden" : why);
        // The object cannot be null here: hiding was expected and the check failed, so something
        // is shown.
        return Outcome::Failed(Quoted(PathOf(object)) + " is shown");
    };
}

BotScreenDriver::Step BotScreenDriver::WaitShown(const std::string& target, bool shown) {
    Step check = ExpectShown(target, shown);
    // While it waits, the reason is what a timeout reports.
    return [check]() {
        Outcome now = check();
        // A failed check becomes Running with its message kept. The step never gives up by itself;
        // the caller's time limit has to end it.
        return now.status == Outcome::Status::Done ? now : Outcome{Outcome::Status::Running, now.message};
    };
}

BotScreenDriver::Step BotScreenDriver::ExpectText(const std::string& target, const std::string& text) {
    // Compares the whole text exactly. Visibility plays no part: when no match is shown, the text
    // of a hidden one is still compared.
    return WithTarget(target, [text](GameObject* object) {
        const std::optional<std::string> shown = TextOf(object);
        if (!shown) return Outcome::Failed(Quoted(PathOf(object)) + " shows no text");
        if (*shown != text)
            return Outcome::Failed(Quoted(PathOf(object)) + " reads " + Quoted(*shown) + ", not " +
                                   Quoted(text));
        return Outcome::Done();
    });
}

BotScreenDriver::Step BotScreenDriver::WaitText(const std::string& target, const std::string& text) {
    Step check = ExpectText(target, text);
    // A missing target or an object without text also keeps it waiting, so it can start before the
    // screen has opened.
    return [check]() {
        Outcome now = check();
        return now.status == Outcome::Status::Done ? now : Outcome{Outcome::Status::Running, now.message};
    };
}

BotScreenDriver::Step BotScreenDriver::Screenshot(const std::string& file) {
    if (!_screenshot) {
        return
            [] { return Outcome::Invalid("this pawmark-bot was built without headless GL: no screenshots"); };
    }
    struct State {
        bool asked = false;
        bool finished = false;
        bool written = false;
        std::string error;
    };
    // The callback holds this state as well, so an answer that comes after the step was dropped
    // still has somewhere to write.
    auto state = std::make_shared<State>();
    BotScreenshot* screenshot = _screenshot.get();
    return [state, screenshot, file]() {
        if (!state->asked) {
            // Set before the call so that later frames do not ask for the picture again.
            state->asked = true;
            screenshot->Take(file, [state](bool written, const std::string& error) {
                state->finished = true;
                state->written = written;
                state->error = error;
            });
        }
        // Checked in the same call as the request, so a callback that answers at once ends the
        // step without another frame.
        if (!state->finished) return Outcome::Running();
        return state->written ? Outcome::Done() : Outcome::Failed(state->error);
    };
}

}  // namespace PawmarkBot
