/*
 * Builds small scenes and draws them without a window, so that tests can examine the result as a
 * picture. Setup prepares the engine, resets the render settings and creates the headless
 * renderer; the Make helpers then put objects into the world, and Render draws them and reads the
 * picture back. The helpers return plain pointers to components that live in the world, so these
 * must not be used after teardown resets it.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "engine/render/gl/HeadlessRenderer.h"
#include "tests/engine/core/EngineTestFixture.h"
#include "tests/engine/render/PictureCompare.h"

namespace RenderTest {

// A clean world drawn by the GL backend into a headless screen of the given size. Scenes are
// built with the helpers; Render() draws one frame and returns the picture.
class RenderFixture : public EngineTest::EngineFixture {
protected:
    // A derived fixture picks another size or context by overriding this with its own call to
    // SetUpScreen.
    void SetUp() override { SetUpScreen(96, 96); }
    // gles: draw through an OpenGL ES 3.0 context instead of desktop GL 3.3.
    void SetUpScreen(int width, int height, bool gles = false) {
        // The base setup runs here, so an override of SetUp that calls SetUpScreen must not call
        // it as well.
        EngineTest::EngineFixture::SetUp();
        Engine::RenderRegistration::RegisterAll();
        Engine::RenderSettings::Reset();
        headless = Engine::HeadlessRenderer::Create(width, height, gles);
        // A fatal failure during SetUp makes GoogleTest skip the test body, so tests can use
        // headless unchecked. TearDown still runs, and resetting an empty pointer there does
        // nothing.
        ASSERT_TRUE(headless) << "no headless GL (surfaceless EGL on Mesa)";
    }
    void TearDown() override {
        Engine::World::Reset();  // renderers go before the backend that drew them
        headless.reset();
        EngineTest::EngineFixture::TearDown();
    }

    std::shared_ptr<Engine::Texture2D> Render() {
        // Each call draws a new frame, so changes made to the scene since the last call show in
        // the next picture.
        headless->RenderFrame();
        return headless->Capture();
    }

    // A camera at `position` looking at the origin.
    Engine::Camera* MakeCamera(Engine::Vector3 position = {0, 0, -5}, Engine::Color background = {0, 0, 0, 1},
                               const char* name = "Camera") {
        auto* object = Engine::GameObject::Create(name);
        object->transform().SetPosition(position);
        // The direction runs from the camera to the origin: (0, 0, -5) gives (0, 0, 1). A camera
        // at the origin itself would have no direction to look in.
        object->transform().SetRotation(
            Engine::Quaternion::LookRotation((Engine::Vector3::zero() - position).normalized()));
        auto* camera = object->AddComponent<Engine::Camera>();
        camera->SetBackgroundColor(background);
        // On a square screen a camera 5 units away sees 2 * 5 * tan(20°), about 3.6 units, across
        // the plane through the origin.
        camera->SetFieldOfView(40.0f);
        return camera;
    }
    // A light shining along `direction`.
    Engine::Light* MakeLight(Engine::Vector3 direction = {0.5f, -0.5f, 1.0f},
                             Engine::Color colour = {1, 1, 1, 1}) {
        auto* object = Engine::GameObject::Create("Light");
        // Normalizing makes the length of the direction irrelevant, but it must not be zero. The
        // default shines forward, down and to the right.
        object->transform().SetRotation(Engine::Quaternion::LookRotation(direction.normalized()));
        auto* light = object->AddComponent<Engine::Light>();
        light->SetColor(colour);
        return light;
    }
    static std::shared_ptr<Engine::Material> MakeMaterial(const char* shader,
                                                          Engine::Color colour = {1, 1, 1, 1}) {
        // Each call makes a new material, so changing one object's colour leaves the others alone.
        // The name must be that of a registered shader.
        auto material = std::make_shared<Engine::Material>(Engine::Shader::Find(shader));
        material->SetColor(colour);
        return material;
    }
    Engine::MeshRenderer* MakeObject(std::shared_ptr<Engine::Mesh> mesh,
                                     std::shared_ptr<Engine::Material> material,
                                     Engine::Vector3 position = {}, int layer = 0) {
        // Reads the mesh's name before the pointer is moved into the filter below, so the mesh
        // must not be null.
        auto* object = Engine::GameObject::Create(mesh->name());
        object->transform().SetPosition(position);
        object->SetLayer(layer);
        // The renderer draws the mesh held by the filter on its own object, so both components are
        // needed.
        object->AddComponent<Engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
        auto* renderer = object->AddComponent<Engine::MeshRenderer>();
        renderer->SetSharedMaterial(std::move(material));
        return renderer;
    }

    // Empty until SetUpScreen has run; tests also reach the backend's statistics through it.
    std::unique_ptr<Engine::HeadlessRenderer> headless;
};

}  // namespace RenderTest
