#pragma once

namespace Engine {

// Makes VideoPlayer known to templates and scenes. Call once at start-up (again is harmless): a
// static library drops registrations that nothing references.
class VideoRegistration {
public:
    static void RegisterAll();
};

}  // namespace Engine
