#pragma once

namespace Engine {

// Drives web requests from the engine's frame loop: once installed, every World::Step polls the
// current web backend in its input phase, so requests that finished are delivered before Update and
// a routine awaiting one resumes in the same frame.
class WebRequestPump {
public:
    // Installs the per-frame poll; installing twice keeps one.
    static void Install();
    static void Uninstall();
    static bool Installed();
};

}  // namespace Engine
