/*
 * Makes component types known to the engine in one straight run, which has to happen before a
 * scene naming them is loaded. Groups with a RegisterAll of their own and the widget root come
 * first, then scene components, managers, processors and the purchase service; the time-out notice
 * is installed last. Types are named as template arguments with their headers included above, so a
 * new component takes both an include and a line in Register.
 */
#include "game/scene/SceneComponents.h"

#include "engine/core/TypeInfo.h"
#include "engine/model/ModelRegistration.h"
#include "engine/video/VideoRegistration.h"
#include "game/camera/CameraRegistration.h"
#include "game/gamedata/PlayerManager.h"
#include "game/interface/InterfaceManager.h"
#include "game/interface/NetworkTimeOutNotice.h"
#include "game/interface/account/AccountRegistration.h"
#include "game/language/LanguageManager.h"
#include "game/network/NetworkManager.h"
#include "game/processor/CareCatProcessor.h"
#include "game/processor/CrossBreedProcessor.h"
#include "game/processor/HeartBeatProcessor.h"
#include "game/processor/LoginProcessor.h"
#include "game/processor/MailProcessor.h"
#include "game/processor/PedigreeProcessor.h"
#include "game/processor/PetShopProcessor.h"
#include "game/processor/PurchaseProcessor.h"
#include "game/processor/UserProcessor.h"
#include "game/purchase/InAppPurchaseService.h"
#include "game/resource/ResourceManager.h"
#include "game/scene/GameManager.h"
#include "game/scene/GameScene.h"
#include "game/scene/SplashScene.h"
#include "game/scene/TitleManager.h"
#include "game/scene/TitleScene.h"
#include "game/sound/SoundManager.h"
#include "widgets/UIRoot.h"

namespace Pawmark::Scene {

void SceneComponents::Register() {
    // The main scene holds its room and bowl as models (and with them the rendering components).
    Engine::ModelRegistration::RegisterAll();
    Engine::RegisterComponent<Widgets::UIRoot>();
    // The splash scene plays its clip; the title scene holds the account screens; both scenes fit
    // their cameras to the screen.
    Engine::VideoRegistration::RegisterAll();
    Interface::AccountRegistration::RegisterAll();
    CameraRegistration::RegisterAll();
    // SplashScene, TitleScene, TitleManager and GameScene also carry ENGINE_REGISTER_COMPONENT in
    // their own source files. Naming them here makes this function refer to them, which gives a
    // linker a reason to keep their code.
    Engine::RegisterComponent<SplashScene>();
    Engine::RegisterComponent<TitleScene>();
    Engine::RegisterComponent<TitleManager>();
    Engine::RegisterComponent<GameScene>();
    Engine::RegisterComponent<GameManager>();

    // TitleManager reaches NetworkManager and SoundManager through Instance() when it wakes and
    // starts. These lines ask for no instance themselves.
    Engine::RegisterComponent<Network::NetworkManager>();
    Engine::RegisterComponent<GameData::PlayerManager>();
    Engine::RegisterComponent<Resource::ResourceManager>();
    Engine::RegisterComponent<Interface::InterfaceManager>();
    Engine::RegisterComponent<Language::LanguageManager>();
    Engine::RegisterComponent<Sound::SoundManager>();

    // A processor left out of this list may not be found by a scene file that names it.
    Engine::RegisterComponent<Processor::HeartBeatProcessor>();
    Engine::RegisterComponent<Processor::LoginProcessor>();
    Engine::RegisterComponent<Processor::UserProcessor>();
    Engine::RegisterComponent<Processor::CareCatProcessor>();
    Engine::RegisterComponent<Processor::CrossBreedProcessor>();
    Engine::RegisterComponent<Processor::PetShopProcessor>();
    Engine::RegisterComponent<Processor::MailProcessor>();
    Engine::RegisterComponent<Processor::PedigreeProcessor>();
    Engine::RegisterComponent<Processor::PurchaseProcessor>();
    Engine::RegisterComponent<Purchase::InAppPurchaseService>();

    // A request that gets no reply shows the error popup from the first request on.
    Interface::NetworkTimeOutNotice::Install();
}

}  // namespace Pawmark::Scene
