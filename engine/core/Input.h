#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/KeyCode.h"
#include "engine/core/Touch.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

namespace Engine {

// The input state of the current frame. A platform backend (or a test) reports what happened
// through the setters between frames; the Input phase of World::Step turns that into this frame's
// state: a button pressed since the last frame reads down for exactly one frame, released up for
// one frame, even when both happened between two frames. Positions are pixels from the bottom left.
class Input {
public:
    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // The back key: Escape or the platform's back button.
    static bool GetBackKeyDown() { return GetKeyDown(KeyCode::Escape); }
    static bool GetBackKeyUp() { return GetKeyUp(KeyCode::Escape); }
    // Text typed during the last frame (UTF-8).
    static const std::string& inputString();

    static int touchCount();
    static Touch GetTouch(int index);  // a default Touch when out of range
    static const std::vector<Touch>& touches();

    // ---- for backends and tests: takes effect in the next frame's Input phase ----
    static void SetMousePosition(Vector2 position);
    static void SetMouseButton(int button, bool held);
    static void AddMouseScroll(Vector2 delta);
    static void SetKey(KeyCode key, bool held);
    static void AddInputString(std::string_view text);
    // The touches of the next frame. Without a new report, touches that Began or Moved become
    // Stationary, and Ended or Canceled ones go away.
    static void SetTouches(std::vector<Touch> touches);

    // The Input phase of the frame (World::Step calls it).
    static void BeginFrame();
    static void Reset();
};

}  // namespace Engine
