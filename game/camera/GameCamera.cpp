/*
 * Finds the camera on its own object in Awake, then moves it after the strip in each LateUpdate.
 */
#include "game/camera/GameCamera.h"

#include "engine/core/GameObject.h"

namespace Pawmark {

void GameCamera::Awake() {
    _camera = gameObject()->GetComponent<Engine::Camera>();
}

void GameCamera::LateUpdate() {
    Engine::Camera* camera = _camera.Get();
    Widgets::UIScrollView* strip = _mainScrollView.Get();
    // Without a camera or an assigned strip the camera stays where it is.
    if (!camera || !strip) return;
    // Only x is replaced, so the scene's y and z survive; a strip at -720 puts the camera at 7.2.
    Engine::Vector3 position = camera->transform().localPosition();
    position.x = CameraXFor(strip->transform().localPosition().x);
    camera->transform().SetLocalPosition(position);
}

void GameCamera::RegisterMembers(Engine::TypeInfo<GameCamera>& info) {
    info.Field("_mainScrollView", &GameCamera::_mainScrollView);
}

}  // namespace Pawmark

ENGINE_REGISTER_COMPONENT(Pawmark::GameCamera)
