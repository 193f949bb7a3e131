#pragma once

namespace Pawmark::App {

// Everything the game's scenes and templates may name, registered once before the first scene
// loads: the engine's components, loaders and shaders (rendering, models, animation, particles,
// video, widgets), the cats' presentation, then the scenes' own components. The windowed client,
// the headless client and the scripted bot all start with it, so they load the same scenes.
class ClientRegistration {
public:
    static void RegisterAll();
};

}  // namespace Pawmark::App
