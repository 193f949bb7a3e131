#pragma once

#include <cstdint>

#include "engine/core/CapsuleCollider.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/math/Vector3.h"
#include "game/common/SingleInstance.h"

namespace Pawmark::Scene {

// The main scene's manager: finds the main cat ("MainObject") and the tab bar ("MainTabControlUI")
// by name, either of which may be missing, shows the player's name, gems and page on the tab bar, and
// loads the first cat that is not on the breeding market as the main cat. Touches that no interface
// widget takes go to the main cat.
class GameManager : public Common::SingleInstance<GameManager> {
public:
    // The registered manager (the first to wake in the scene), or null.
    static GameManager* Instance() { return Registered(); }

    // The scene objects that carry the main cat's controller and the tab bar; null when absent.
    Engine::GameObject* CatController() const { return _catController.Get(); }
    Engine::GameObject* MainTabControlUI() const { return _mainTabControlUI.Get(); }

    void LoadFirstAvailableCat();
    void LoadCatResource(int32_t serial);
    // A touch or click at a screen position.
    void RayCastProcess(Engine::Vector3 pos);
    // The screen position of the last touch handed to RayCastProcess (the cat's touch effect starts
    // there; the message that reaches the cat carries only the collider).
    Engine::Vector3 LastRayCastPosition() const { return _lastRayCastPosition; }
    // The first collider hit by the ray from the main camera through the screen point, or null.
    Engine::CapsuleCollider* RayCaste3D(Engine::Vector3 pos) const;

    static void RegisterMembers(Engine::TypeInfo<GameManager>& info);

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Ref<Engine::GameObject> _catController;
    Engine::Ref<Engine::GameObject> _mainTabControlUI;
    Engine::Vector3 _lastRayCastPosition;
};

}  // namespace Pawmark::Scene
