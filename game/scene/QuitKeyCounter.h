#pragma once

#include <cstdint>

namespace Pawmark::Scene {

// The back-key rule shared by the title and the main scene: the first release shows the quit notice,
// a second one within two seconds ends the application. Update runs once per frame.
class QuitKeyCounter {
public:
    static constexpr float QUIT_WINDOW_SECONDS = 2.0f;

    void Update();
    // The presses counted within the current window.
    int32_t QuitCount() const { return _quitCount; }

    // Keeps the screen awake, in portrait, full screen.
    static void KeepScreenAwake();

private:
    float _deltaTime = 0.0f;
    int32_t _quitCount = 0;
};

}  // namespace Pawmark::Scene
