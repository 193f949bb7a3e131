/*
 * Update follows the left mouse button first and a single finger second, and both record their
 * press in the same flag and position. A release that CheckTouchLimit accepts goes to Tap, which
 * hands the screen position to the game manager.
 */
#include "game/character/TouchManager.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/TypeInfo.h"
#include "game/scene/GameManager.h"

namespace Pawmark::Inputs {

void TouchManager::RegisterMembers(Engine::TypeInfo<TouchManager>& t) {
    t.Method("ClearBeginTouch", &TouchManager::ClearBeginTouch);
}

// Each axis is tested by itself, so the accepted area is a square: an offset of (9, 9) passes,
// while (10, 0) fails.
bool TouchManager::CheckTouchLimit(Engine::Vector3 pos) const {
    return std::fabs(pos.x - _beginTouchPosition.x) < TOUCH_LIMIT &&
           std::fabs(pos.y - _beginTouchPosition.y) < TOUCH_LIMIT;
}

void TouchManager::ClearBeginTouch() {
    _beginTouch = false;
    _beginTouchPosition = Engine::Vector3::zero();
}

void TouchManager::Tap(Engine::Vector3 pos) {
    // Without a game manager the tap is dropped.
    if (Scene::GameManager* game = Scene::GameManager::Instance()) game->RayCastProcess(pos);
}

void TouchManager::Update() {
    if (Engine::Input::GetMouseButtonDown(0)) {
        _beginTouch = true;
        _beginTouchPosition = Engine::Input::mousePosition();
    } else if (Engine::Input::GetMouseButtonUp(0) && _beginTouch) {
        const Engine::Vector3 pos = Engine::Input::mousePosition();
        if (CheckTouchLimit(pos)) Tap(pos);
    }

    const int touches = Engine::Input::touchCount();
    if (touches == 1) {
        const Engine::Touch touch = Engine::Input::GetTouch(0);
        const Engine::Vector3 pos(touch.position.x, touch.position.y, 0.0f);
        if (touch.phase == Engine::TouchPhase::Began) {
            _beginTouch = true;
            _beginTouchPosition = pos;
        } else if (touch.phase == Engine::TouchPhase::Ended && _beginTouch && CheckTouchLimit(pos)) {
            Tap(pos);
        }
    } else if (touches >= 2) {
        // A second finger forgets the press, so when one finger of a pinch lifts and the other
        // ends later, no tap results until a new press begins.
        ClearBeginTouch();
    }
}

}  // namespace Pawmark::Inputs

ENGINE_REGISTER_COMPONENT(Pawmark::Inputs::TouchManager)
