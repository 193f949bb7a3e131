/*
 * Connects the player's data and screen touches to two scene objects, the main cat and the tab
 * bar. Awake looks both up by name, and Start relies on that to fill the tab bar and load a cat.
 * Later touches go through RayCastProcess, which asks the widgets first and the 3D scene second.
 * Both objects are driven by message names, so renaming a handler on them means changing the text
 * here.
 */
#include "game/scene/GameManager.h"

#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Physics.h"
#include "game/gamedata/PlayerManager.h"
#include "widgets/UICamera.h"

namespace Pawmark::Scene {

namespace {
constexpr std::string_view kMainObjectName = "MainObject";
constexpr std::string_view kMainTabControlName = "MainTabControlUI";
// The cat's speech bubble is drawn as a widget but belongs to the cat, so touches pass through it.
constexpr std::string_view kSpinObjectName = "Spin_Object";
}  // namespace

void GameManager::Awake() {
    SingleInstance::Awake();
    _catController = Engine::GameObject::Find(kMainObjectName);
    _mainTabControlUI = Engine::GameObject::Find(kMainTabControlName);
}

void GameManager::Start() {
    if (Engine::GameObject* tabBar = _mainTabControlUI.Get()) {
        GameData::PlayerManager* player = GameData::PlayerManager::Instance();
        // Without a player manager the tab bar still gets its messages, with an empty name and "0"
        // gems.
        tabBar->SendMessage("UpdateProfile", player ? player->GetPlayerName() : std::string());
        // The tab bar's gem label takes the count as text, so that no digits of the 64-bit value are lost.
        tabBar->SendMessage("UpdateAssets", std::to_string(player ? player->GetPlayerGem() : 0));
        tabBar->SendMessage("UpdateTabPage");
    }
    LoadFirstAvailableCat();
}

void GameManager::LoadFirstAvailableCat() {
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    if (!player) return;
    const int32_t serial = player->GetFirstAvailableOwnedCatSerial();
    // A negative serial means that no cat is available, and the main cat is then left as it is.
    if (serial < 0) return;
    LoadCatResource(serial);
}

void GameManager::LoadCatResource(int32_t serial) {
    if (Engine::GameObject* cat = _catController.Get())
        cat->SendMessage("LoadResource", static_cast<int>(serial));
}

void GameManager::RayCastProcess(Engine::Vector3 pos) {
    // Stored before any test, so it also records touches that a widget takes, and is already
    // current when the cat handles ActionTouch.
    _lastRayCastPosition = pos;
    Engine::GameObject* widget = Widgets::UICamera::Raycast(pos);
    // Any widget under the touch ends it here, except the speech bubble, which lets the ray go on
    // to the cat.
    if (widget && widget->name() != kSpinObjectName) return;
    Engine::CapsuleCollider* hit = RayCaste3D(pos);
    if (!hit) return;
    if (Engine::GameObject* cat = _catController.Get()) cat->SendMessage("ActionTouch", hit);
}

// Gives null both without a main camera and when the ray hits nothing, so callers need only one
// check.
Engine::CapsuleCollider* GameManager::RayCaste3D(Engine::Vector3 pos) const {
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return nullptr;
    std::optional<Engine::RaycastHit> hit = Engine::Physics::Raycast(camera->ScreenPointToRay(pos));
    return hit ? hit->collider : nullptr;
}

void GameManager::RegisterMembers(Engine::TypeInfo<GameManager>& info) {
    info.Method("LoadFirstAvailableCat", &GameManager::LoadFirstAvailableCat)
        .Method("LoadCatResource", &GameManager::LoadCatResource);
}

}  // namespace Pawmark::Scene

ENGINE_REGISTER_COMPONENT(Pawmark::Scene::GameManager)
