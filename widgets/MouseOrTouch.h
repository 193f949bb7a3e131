#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"

namespace Widgets {

// Whether releasing a press still counts as a click.
enum class ClickNotification { None, Always, BasedOnDelta };

// The state of one pointer (the mouse, or one finger) from press to release.
struct MouseOrTouch {
    int id = 0;
    Engine::Vector2 pos;  // screen pixels, origin at the bottom left
    Engine::Vector2 lastPos;
    Engine::Vector2 delta;       // since the last event
    Engine::Vector2 totalDelta;  // since the press
    bool isPressed = false;
    bool dragStarted = false;
    float pressTime = 0.0f;
    Engine::Ref<Engine::GameObject> pressed;  // what the press went to
    Engine::Ref<Engine::GameObject> current;  // what is under the pointer now
    Engine::Ref<Engine::GameObject> dragged;  // what is being dragged (a drag-and-drop clone may take over)
    Engine::Ref<Engine::GameObject> lastDragOver;
    ClickNotification clickNotification = ClickNotification::Always;
};

}  // namespace Widgets
