/*
 * Brings up the main scene without a server by handing the player a home-made cat record before
 * the scene loads, so that the scene's own start code finds a cat to show. FreshWorld clears the
 * global state and registers everything again, Build adds the player and the scene, and Step moves
 * time on. All state lives in the world and the managers, so a second picture needs FreshWorld
 * before its Build.
 */
#include "tools/catsheet/MainScenePreview.h"

#include "engine/base/JsonValue.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/app/ClientRegistration.h"
#include "game/character/MainCatController.h"
#include "game/effect/EffectManager.h"
#include "game/gamedata/CatRecordParser.h"
#include "game/gamedata/PlayerManager.h"
#include "game/helper/DateTime.h"
#include "game/interface/InterfaceManager.h"
#include "game/network/NetworkManager.h"
#include "game/resource/ResourceManager.h"
#include "game/sound/SoundManager.h"

namespace Pawmark::Tools {

void MainScenePreview::FreshWorld() {
    // The managers keep their state outside the world, so resetting the world alone would carry
    // the last picture's player and cats into the next.
    Engine::World::Reset();
    Resource::ResourceManager::ResetInstanceState();
    GameData::PlayerManager::ResetInstanceState();
    Effect::EffectManager::ResetInstanceState();
    Interface::InterfaceManager::ResetInstanceState();
    Sound::SoundManager::ResetInstanceState();
    Network::NetworkManager::ResetInstanceState();
    Engine::Application::SetRunning(true);
    App::ClientRegistration::RegisterAll();
    // Called for its side effect: the first use of the instance loads the content tables.
    Resource::ResourceManager::Instance();
}

bool MainScenePreview::Build(const std::string& genes, int satiety) {
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    if (!player) return false;
    player->SetPlayerName("Nabi");
    Engine::JsonValue record = Engine::JsonValue::MakeObject();
    record.Set("cat_serial_index", Engine::JsonValue(int64_t{kSerial}));
    record.Set("generation", Engine::JsonValue(int64_t{1}));
    record.Set("genes", Engine::JsonValue(genes));
    record.Set("owner_user_id", Engine::JsonValue("Nabi"));
    record.Set("last_feed_time", Engine::JsonValue(Helper::DateTime::Now().ToString()));
    record.Set("satiety", Engine::JsonValue(int64_t{satiety}));
    record.Set("cooltime_index", Engine::JsonValue(int64_t{1}));
    // The parser hands back the serial of the cat it stored; another value means the record was
    // not taken. This has to come before the scene loads, because the scene picks its cat from the
    // player.
    if (GameData::CatRecordParser::ParseOwnedCat(*player, record) != kSerial) return false;

    if (!Engine::SceneManager::LoadScene("MainScene")) return false;
    // The scene's own start loads the first cat; stepping runs it.
    Step(2);
    Engine::GameObject* main = Engine::GameObject::Find("MainObject");
    auto* cat = main ? main->GetComponent<Controller::MainCatController>() : nullptr;
    // Loading the scene is not enough: the controller on MainObject must hold this very cat. A
    // missing object or controller also gives false.
    return cat && cat->CatSerial() == kSerial;
}

void MainScenePreview::Step(int frames, float delta) {
    Engine::World::StepFrames(frames, delta);
}

}  // namespace Pawmark::Tools
