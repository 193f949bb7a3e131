#pragma once

namespace Pawmark {

// Registers the camera components (and the screen fitting), so that scene files find them by name.
class CameraRegistration {
public:
    static void RegisterAll();
};

}  // namespace Pawmark
