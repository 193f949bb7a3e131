/*
 * Builds the scene that the render benchmarks time and moves it between frames. MakeScreen has to
 * come first, since it resets the world and registers the render types BuildModelScene relies on;
 * the bones BuildModelScene returns can then go to Pose before a frame. Builders given to AddExtra
 * wait in one process-wide list and run last, after the model is complete. The skinned mesh and
 * the bone chain are made separately and fit only because both use the same bone count and span y
 * from -1 to 1.
 */
#include "bench/render/ReferenceFrame.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/HeadlessRenderer.h"

namespace RenderBench {

using namespace Engine;

namespace {
// The list is created on the first call, so other files' static initializers can register in
// whatever order they run.
std::vector<std::pair<std::string, std::function<void()>>>& Extras() {
    static std::vector<std::pair<std::string, std::function<void()>>> extras;
    return extras;
}
}  // namespace

// Returns true so that initialising a namespace-scope constant can run the registration. Names are
// not compared: registering one twice builds it twice.
bool ReferenceFrame::AddExtra(std::string name, std::function<void()> build) {
    Extras().emplace_back(std::move(name), std::move(build));
    return true;
}

std::unique_ptr<HeadlessRenderer> ReferenceFrame::MakeScreen(int width, int height) {
    setenv("LP_NUM_THREADS", "2", 0);  // llvmpipe reads it when the context is made
    World::Reset();
    RenderRegistration::RegisterAll();
    return HeadlessRenderer::Create(width, height);
}

std::shared_ptr<Mesh> ReferenceFrame::SkinnedBody(int segments, int rings, int boneCount) {
    auto mesh = Mesh::CreateSphere(0.5f, segments, rings);
    mesh->SetName("Body");
    std::vector<Vector3> vertices = mesh->vertices();
    std::vector<BoneWeight> weights(vertices.size());
    // Stretch the sphere into a body 2 units high and weight each vertex to its two nearest bones.
    for (size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].y *= 2.0f;
        // Maps height to a position along the chain. With 32 bones, y = 0 gives 15.5, so bones 15
        // and 16 get half each; y = 1 gives 31, where both indices are 31 and the first takes the
        // full weight.
        float along = (vertices[i].y + 1.0f) / 2.0f * static_cast<float>(boneCount - 1);
        int lower = std::clamp(static_cast<int>(std::floor(along)), 0, boneCount - 1);
        int upper = std::min(lower + 1, boneCount - 1);
        float t = along - static_cast<float>(lower);
        weights[i].boneIndex = {static_cast<uint16_t>(lower), static_cast<uint16_t>(upper), 0, 0};
        weights[i].weight = {1.0f - t, t, 0.0f, 0.0f};
    }
    // Each bindpose undoes its bone's rest position, y = -1 + 2b / (boneCount - 1). It must match
    // the chain in BuildModelScene, or the body is distorted even before posing.
    std::vector<Matrix4x4> bindposes;
    for (int b = 0; b < boneCount; ++b)
        bindposes.push_back(
            Matrix4x4::Translate({0, 1.0f - 2.0f * static_cast<float>(b) / (boneCount - 1), 0}));
    mesh->SetVertices(std::move(vertices));
    mesh->SetBoneWeights(std::move(weights));
    mesh->SetBindposes(std::move(bindposes));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

std::vector<GameObject*> ReferenceFrame::BuildModelScene(bool withExtras) {
    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 0, -4.5f});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetFieldOfView(45.0f);
    camera->SetBackgroundColor({0.85f, 0.8f, 0.75f, 1});
    auto* lightObject = GameObject::Create("Light");
    lightObject->transform().SetRotation(Quaternion::LookRotation(Vector3(0.4f, -0.6f, 1.0f).normalized()));
    lightObject->AddComponent<Light>();

    const int kBones = 32;
    auto* model = GameObject::Create("Model");
    std::vector<GameObject*> bones;
    GameObject* parent = model;
    for (int b = 0; b < kBones; ++b) {
        // A chain: each bone a child of the one below, as a spine is.
        auto* bone = GameObject::Create("Bone" + std::to_string(b), parent);
        // Local offsets add up along the chain: the first bone sits at -1, each next one 2/31
        // higher, the last at 1.
        bone->transform().SetLocalPosition({0, b == 0 ? -1.0f : 2.0f / (kBones - 1), 0});
        bones.push_back(bone);
        parent = bone;
    }
    auto texture = std::make_shared<Texture2D>(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            texture->SetPixel(
                x, y, ((x / 32 + y / 32) % 2) ? Color32(250, 200, 150, 255) : Color32(230, 170, 120, 255));
    texture->SetFilterMode(FilterMode::Trilinear);
    texture->Apply();
    auto material = std::make_shared<Material>(Shader::Find("Engine/Toon"));
    material->SetMainTexture(texture);
    material->SetFloat("_OutlineWidth", 0.02f);
    auto* renderer = model->AddComponent<SkinnedMeshRenderer>();
    renderer->SetSharedMesh(SkinnedBody(100, 50, kBones));  // 10,000 triangles
    std::vector<Ref<GameObject>> refs(bones.begin(), bones.end());
    renderer->SetBones(refs);
    renderer->SetRootBone(bones[0]);
    renderer->SetSharedMaterial(material);
    if (withExtras)
        for (auto& [name, build] : Extras()) build();
    return bones;
}

void ReferenceFrame::Pose(const std::vector<GameObject*>& bones, float t) {
    // Bone 0 stays still. The others' small turns add up along the chain, and the 0.2 phase step
    // makes them a travelling wave. Rotations are set from t, not accumulated, so equal times give
    // equal poses.
    for (size_t b = 1; b < bones.size(); ++b)
        bones[b]->transform().SetLocalRotation(
            Quaternion::Euler(0, 0, 1.2f * std::sin(t * 2.0f + 0.2f * static_cast<float>(b))));
}

}  // namespace RenderBench
