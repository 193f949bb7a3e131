#pragma once

#include <cstdint>

namespace Pawmark::Scene {

// The back-key rule shared by the title and the main scene: the first release shows the quit notice,
// a second one within two seconds ends the application. Runs once per frame.
class QuitKeyCounter {
public:
    static constexpr float QUIT_WINDOW_SECONDS = 2.0f;

    static void Update(float& deltaTime, int32_t& quitCount);
    // Keeps the screen awake, in portrait, full screen.
    static void KeepScreenAwake();
};

}  // namespace Pawmark::Scene
