/*
 * Plays the opening clip and then moves on to the title scene. Awake finds or adds the video
 * player, Start subscribes to its end and plays, and the coroutine loads the next scene; OnDestroy
 * undoes the subscription.
 */
#include "game/scene/SplashScene.h"

#include <string>

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/video/VideoPlayer.h"

namespace Pawmark::Scene {

void SplashScene::Awake() {
    Engine::Screen::SetNeverSleep(true);
    Engine::Screen::SetOrientation(Engine::ScreenOrientation::Portrait);
    Engine::VideoPlayer* player = gameObject()->GetComponent<Engine::VideoPlayer>();
    _player = player ? player : gameObject()->AddComponent<Engine::VideoPlayer>();
}

void SplashScene::Start() {
    Engine::VideoPlayer* player = _player.Get();
    // Without a player no end event can arrive, so the title load starts directly.
    if (!player) {
        StartCoroutine(LoadTitleAfterTwoFrames());
        return;
    }
    // The listener is added before Play, so a clip that ends at once is still noticed.
    _finishedListener = player->onFinished().Add([this](Engine::VideoPlayer&) {
        // A repeated end event must not start a second scene load.
        if (_titleRequested) return;
        _titleRequested = true;
        StartCoroutine(LoadTitleAfterTwoFrames());
    });
    player->Play(kVideoName);
}

void SplashScene::OnDestroy() {
    // The callback captures this, so it must not outlive the component; -1 means none was added.
    if (Engine::VideoPlayer* player = _player.Get(); player && _finishedListener >= 0) {
        player->onFinished().Remove(_finishedListener);
    }
}

Engine::Routine SplashScene::LoadTitleAfterTwoFrames() {
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();
    Engine::Debug::Log(std::string("SplashScene: the opening clip is over, loading ") + kNextSceneName);
    Engine::SceneManager::LoadScene(kNextSceneName);
}

void SplashScene::RegisterMembers(Engine::TypeInfo<SplashScene>&) {}

}  // namespace Pawmark::Scene

ENGINE_REGISTER_COMPONENT(Pawmark::Scene::SplashScene)
