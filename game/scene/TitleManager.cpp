/*
 * Prepares the title scene: waking empties the block hash held by the network manager and the
 * heartbeat processor, starting plays the music, and UpdateLoginUI forwards a refresh to the login
 * panel. Managers that are not there are skipped.
 */
#include "game/scene/TitleManager.h"

#include "game/network/NetworkManager.h"
#include "game/processor/HeartBeatProcessor.h"
#include "game/sound/SoundManager.h"

namespace Pawmark::Scene {

void TitleManager::Awake() {
    SingleInstance::Awake();
    if (Network::NetworkManager* network = Network::NetworkManager::Instance()) network->SetBlockHash("");
    if (Processor::HeartBeatProcessor* heartBeat = Processor::HeartBeatProcessor::Instance()) {
        heartBeat->SetBlockHash("");
    }
}

void TitleManager::Start() {
    // False starts the track at once, without a fade.
    if (Sound::SoundManager* sound = Sound::SoundManager::Instance()) sound->PlayBGM("bg_02.mp3", false);
}

void TitleManager::UpdateLoginUI() {
    // The message goes by name, so the panel's method must keep the name UpdateUI.
    if (Engine::GameObject* loginUI = _loginUI.Get()) loginUI->SendMessage("UpdateUI");
}

void TitleManager::RegisterMembers(Engine::TypeInfo<TitleManager>& info) {
    info.Field("_loginUI", &TitleManager::_loginUI).Method("UpdateLoginUI", &TitleManager::UpdateLoginUI);
}

}  // namespace Pawmark::Scene

ENGINE_REGISTER_COMPONENT(Pawmark::Scene::TitleManager)
