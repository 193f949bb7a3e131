#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class HeadlessRenderer;
class Mesh;
}  // namespace Engine

namespace RenderBench {

// The reference frame of the benchmarks: a portrait 540 x 960 headless screen, a camera, a light and
// a skinned toon model of about 10,000 triangles with its outline. Other areas add their part of
// the frame (particles, an interface screen) with a file in this folder that registers an extra:
//     static const bool added = RenderBench::ReferenceFrame::AddExtra("particles", [] { ...build... });
// and is listed in this folder's CMakeLists.txt; every extra is built into the scene before timing.
class ReferenceFrame {
public:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    static bool AddExtra(std::string name, std::function<void()> build);
    // Clean world, registrations, LP_NUM_THREADS=2 unless set; null when no headless GL.
    static std::unique_ptr<Engine::HeadlessRenderer> MakeScreen(int width = kWidth, int height = kHeight);
    // The camera, the light and the model; returns the model's bone objects (to pose per frame).
    static std::vector<Engine::GameObject*> BuildModelScene(bool withExtras = true);
    // A capsule-like body of rings x segments x 2 triangles bent by `bones` bones along its height.
    static std::shared_ptr<Engine::Mesh> SkinnedBody(int segments, int rings, int bones);
    // Sways the bones as an animation would at time t.
    static void Pose(const std::vector<Engine::GameObject*>& bones, float t);
};

}  // namespace RenderBench
