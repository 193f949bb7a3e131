#pragma once

#include <string>

namespace Pawmark::Tools {

// The main scene as a player sees it after logging in, without a server: the scene file is loaded,
// one cat record (the genes text of a cat record) becomes the player's cat, and the scene's game
// manager loads it as the main cat. For pictures, benchmarks and render tests.
class MainScenePreview {
public:
    // An empty world with every manager forgotten, the application running, everything a client
    // registers registered and the content tables loaded: where each picture or benchmark starts.
    static void FreshWorld();
    // Loads "MainScene" and gives the player one cat; false when the scene or the cat did not load.
    // satiety 0 shows the starving pose.
    static bool Build(const std::string& genes = "2|2|1|9|1|7|0|0|3|3|3|1|0", int satiety = 20);
    // Steps the world `frames` frames of `delta` seconds (animation, effects).
    static void Step(int frames, float delta = 1.0f / 60.0f);
    static constexpr int kSerial = 1001;
};

}  // namespace Pawmark::Tools
