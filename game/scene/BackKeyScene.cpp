/*
 * Passes waking and each update on to the quit-key counter.
 */
#include "game/scene/BackKeyScene.h"

namespace Pawmark::Scene {

void BackKeyScene::Awake() {
    QuitKeyCounter::KeepScreenAwake();
}

void BackKeyScene::Update() {
    _quitKeys.Update();
}

}  // namespace Pawmark::Scene
