#pragma once

namespace Pawmark::Scene {

// Registers every component type that the title and main scene files name, and the model loaders for
// the room they hold, so that scene loading finds them even when nothing else in the program refers
// to their code; installs the time-out notice of the transport.
class SceneComponents {
public:
    static void Register();
};

}  // namespace Pawmark::Scene
