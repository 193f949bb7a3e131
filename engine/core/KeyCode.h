#pragma once

namespace Engine {

// Escape is also the platform back key.
enum class KeyCode {
    None,
    Escape,
    Return,
    Backspace,
    Tab,
    Delete,
    Space,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Count
};

}  // namespace Engine
