/*
 * Translates SDL events into the engine's Input state. Handle passes mouse, wheel, key and text
 * events on at once, but only records touches in `_touches`; EndFrame reports those together and
 * then prepares the records for the next frame. The left mouse button is tracked as a touch
 * alongside real fingers. Positions are converted to drawable pixels with the origin at the bottom
 * left, using the sizes given to SetSizes, which therefore has to be called again when the window
 * changes.
 */
#include "engine/platform/sdl/SdlInputTranslator.h"

#include <SDL.h>

#include <algorithm>
#include <limits>
#include <string_view>

#include "engine/core/Input.h"

namespace Engine {

namespace {
// SDL's finger ids are any 64-bit value; the mouse's touch takes one no device hands out.
constexpr int64_t kMouseKey = std::numeric_limits<int64_t>::min();

// Several SDL keys may share one KeyCode, such as the main and keypad Enter. Keys not listed give
// None, which Handle drops.
KeyCode KeyFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        default:
            return KeyCode::None;
    }
}

// SDL numbers the middle button before the right one, while Input gets right as 1 and middle as 2.
// Further buttons give -1 and are not passed on.
int ButtonFor(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}
}  // namespace

// The window size is settled first because it is both a divisor in PointToPixels and the fallback
// for a missing drawable size, which makes the scale 1.
void SdlInputTranslator::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    _windowWidth = windowWidth > 0 ? windowWidth : 1;
    _windowHeight = windowHeight > 0 ? windowHeight : 1;
    _drawableWidth = drawableWidth > 0 ? drawableWidth : _windowWidth;
    _drawableHeight = drawableHeight > 0 ? drawableHeight : _windowHeight;
}

// Mouse positions come in window units, which differ from pixels on high-density displays. With an
// 800x600 window and a 1600x1200 drawable, (100, 50) becomes (200, 1100).
Vector2 SdlInputTranslator::PointToPixels(float x, float y) const {
    const float sx = static_cast<float>(_drawableWidth) / static_cast<float>(_windowWidth);
    const float sy = static_cast<float>(_drawableHeight) / static_cast<float>(_windowHeight);
    return Vector2(x * sx, static_cast<float>(_drawableHeight) - y * sy);
}

// SDL gives finger positions as 0..1 of the window, so only the drawable size matters: (0.25,
// 0.25) on 1600x1200 becomes (400, 900).
Vector2 SdlInputTranslator::NormalizedToPixels(float x, float y) const {
    return Vector2(x * static_cast<float>(_drawableWidth), (1.0f - y) * static_cast<float>(_drawableHeight));
}

// Returns true for every event type handled here, even when the key or button has no mapping, and
// false for the rest.
bool SdlInputTranslator::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION: {
            const Vector2 p =
                PointToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            Input::SetMousePosition(p);
            // Motion with no button held finds no touch under kMouseKey and is ignored there.
            // Motion SDL made up from a finger moves the mouse position only, as the finger event
            // moves the touch.
            if (event.motion.which != SDL_TOUCH_MOUSEID) TouchMove(kMouseKey, p);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            const Vector2 p =
                PointToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            Input::SetMousePosition(p);
            const int button = ButtonFor(event.button.button);
            if (button >= 0) Input::SetMouseButton(button, down);
            // A press that SDL made up from a finger is already a touch of its own.
            if (button == 0 && event.button.which != SDL_TOUCH_MOUSEID) {
                if (down)
                    TouchDown(kMouseKey, kMouseFingerId, p);
                else
                    TouchUp(kMouseKey, p);
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            float y = static_cast<float>(event.wheel.y);
            float x = static_cast<float>(event.wheel.x);
            // Undoes the system's reversed scrolling, so Input gets the same sign for the same
            // wheel movement.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                x = -x;
                y = -y;
            }
            Input::AddMouseScroll(Vector2(x, y));
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int64_t key = static_cast<int64_t>(event.tfinger.fingerId);
            const Vector2 p = NormalizedToPixels(event.tfinger.x, event.tfinger.y);
            if (event.type == SDL_FINGERDOWN)
                TouchDown(key, FingerIdFor(key), p);
            else if (event.type == SDL_FINGERMOTION)
                TouchMove(key, p);
            else
                TouchUp(key, p);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode key = KeyFor(event.key.keysym.sym);
            // SDL repeats key-down events while a key is held, so SetKey may get true several
            // times for one press.
            if (key != KeyCode::None) Input::SetKey(key, event.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_TEXTINPUT:
            Input::AddInputString(std::string_view(event.text.text));
            return true;
        default:
            return false;
    }
}

// A finger keeps its id until EndFrame has reported its end, so a new finger landing in the same
// frame cannot take it. If the first and third ids are held, the next finger gets the second.
int SdlInputTranslator::FingerIdFor(int64_t sdlFinger) {
    auto found = _fingerIds.find(sdlFinger);
    if (found != _fingerIds.end()) return found->second;
    // The smallest id no finger holds now, as a phone numbers its touches.
    int id = kMouseFingerId + 1;
    while (std::any_of(_fingerIds.begin(), _fingerIds.end(),
                       [id](const auto& entry) { return entry.second == id; })) {
        ++id;
    }
    _fingerIds[sdlFinger] = id;
    return id;
}

// Starts the record afresh even if the key already has one. Down, up, down before one EndFrame
// therefore clears endPending and leaves a single touch that is still held.
void SdlInputTranslator::TouchDown(int64_t key, int fingerId, Vector2 position) {
    Tracked& t = _touches[key];
    t.touch = Touch{};
    t.touch.fingerId = fingerId;
    t.touch.position = position;
    t.touch.phase = TouchPhase::Began;
    t.changed = true;
    t.endPending = false;
    _touchesChanged = true;
}

// Moves for unknown keys or for touches already lifted are dropped.
void SdlInputTranslator::TouchMove(int64_t key, Vector2 position) {
    auto found = _touches.find(key);
    if (found == _touches.end() || found->second.endPending) return;
    Tracked& t = found->second;
    if (t.touch.phase == TouchPhase::Ended) return;
    // Adds up over the frame, so moves of 3 and 4 pixels report 7. The delta needs the old
    // position and must be taken before it is overwritten.
    t.touch.deltaPosition += position - t.touch.position;
    t.touch.position = position;
    // A touch not yet reported as begun stays begun, at its newest place.
    if (!(t.changed && t.touch.phase == TouchPhase::Began)) t.touch.phase = TouchPhase::Moved;
    t.changed = true;
    _touchesChanged = true;
}

void SdlInputTranslator::TouchUp(int64_t key, Vector2 position) {
    auto found = _touches.find(key);
    if (found == _touches.end()) return;
    Tracked& t = found->second;
    t.touch.deltaPosition += position - t.touch.position;
    t.touch.position = position;
    // A tap that begins and ends between two EndFrame calls would otherwise never be seen as
    // begun. Its end is held back for one report.
    if (t.changed && t.touch.phase == TouchPhase::Began) {
        t.endPending = true;
    } else {
        t.touch.phase = TouchPhase::Ended;
    }
    t.changed = true;
    _touchesChanged = true;
}

void SdlInputTranslator::EndFrame() {
    if (!_touchesChanged) return;
    // Cleared before the loops, because the second one sets it again for an end that was held
    // back.
    _touchesChanged = false;
    std::vector<Touch> report;
    for (auto& [key, t] : _touches) {
        Touch touch = t.touch;
        // Reached when another touch caused this report. Only the copy is altered; the stored
        // phase stays as it was.
        if (!t.changed) {
            touch.phase = TouchPhase::Stationary;
            touch.deltaPosition = Vector2();
        }
        report.push_back(touch);
    }
    Input::SetTouches(std::move(report));

    // Runs after the report is built, so an ended touch is reported once with its finger id before
    // both are removed.
    for (auto it = _touches.begin(); it != _touches.end();) {
        Tracked& t = it->second;
        t.touch.deltaPosition = Vector2();
        if (t.touch.phase == TouchPhase::Ended) {
            // Frees the id for the next finger. The mouse's touch has no entry here, since its id
            // is fixed.
            _fingerIds.erase(it->first);
            it = _touches.erase(it);
            continue;
        }
        t.changed = false;
        // Second half of a quick tap: the report just sent said Began, and this one is stored as
        // Ended and changed, so the next EndFrame reports it and drops the record. It has to
        // follow the reset of `changed` above, which would otherwise undo it.
        if (t.endPending) {
            t.endPending = false;
            t.touch.phase = TouchPhase::Ended;
            t.changed = true;
            _touchesChanged = true;
        }
        ++it;
    }
}

}  // namespace Engine
