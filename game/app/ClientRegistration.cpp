/*
 * Calls each module's registration entry point in one fixed order, from the engine's parts through
 * the widgets to the game's own. PawmarkClient::Run makes this call before it creates a window or
 * renderer and before it loads SplashScene, so nothing registered here may need a current GL
 * context.
 */
#include "game/app/ClientRegistration.h"

#include "engine/animation/AnimationRegistration.h"
#include "engine/model/ModelRegistration.h"
#include "engine/particles/ParticleRegistration.h"
#include "engine/render/RenderRegistration.h"
#include "engine/video/VideoRegistration.h"
#include "game/image/CatPresentation.h"
#include "game/interface/tab/TabRegistration.h"
#include "game/scene/SceneComponents.h"
#include "widgets/WidgetsRegistration.h"

namespace Pawmark::App {

void ClientRegistration::RegisterAll() {
    Engine::RenderRegistration::RegisterAll();
    Engine::ModelRegistration::RegisterAll();
    Engine::AnimationRegistration::RegisterAll();
    Engine::ParticleRegistration::RegisterAll();
    Engine::VideoRegistration::RegisterAll();
    Widgets::WidgetsRegistration::RegisterAll();
    // The cats' components and shader come after the engine's: imported models take the cat shader.
    Image::CatPresentation::Register();
    Scene::SceneComponents::Register();
    Interface::TabRegistration::RegisterAll();
}

}  // namespace Pawmark::App
