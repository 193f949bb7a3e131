#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/CapsuleCollider.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/math/Vector3.h"
#include "game/character/CatModelController.h"
#include "game/common/SatietyType.h"

namespace Engine {
template <class T>
class TypeInfo;
}

namespace Pawmark::Controller {

// The cat of the main screen: built from one of the player's cats, posed by its satiety (sitting, or
// lying sick when starving), reacting to touches on its head, body and paws with an animation and
// its personality sound, and playing the eating scene before the feed request goes out.
class MainCatController : public CatModelController {
public:
    static void RegisterMembers(Engine::TypeInfo<MainCatController>& t);

    bool LoadResource(int32_t serial);
    void ClearResource();
    void UpdateSatietyAnimation(Common::SatietyType satietyType);
    void UpdateEatAnimation();
    void ActionTouch(Engine::Vector3 pos, Engine::CapsuleCollider* collider);
    void TriggerAnimation(const std::string& triggerName);
    void PlayAnimation(const std::string& stateName);

    bool Sick() const { return _sick; }
    bool Eating() const { return _eating; }
    bool PlayingAnimation() const { return _playingAnimation; }
    int32_t CatSerial() const { return _catSerailIndex; }

    std::vector<std::string> headAni{"Stroke", "Stretch"};
    std::vector<std::string> bodyAni{"SitTail", "MeatLoaf", "Grooming"};
    std::vector<float> headTime{4.667f, 2.667f};
    std::vector<float> bodyTime{7.0f, 6.667f, 5.333f};

    static constexpr const char* kAnimatorPath = "Characters/Animators/CatType01";
    static constexpr float kEatSeconds = 8.5f;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine ActionManageAnimation(std::string stateName, float waitTime);
    Engine::Routine ActionEatAnimation();
    // The scene's message form: the collider only; the point is the game manager's last ray cast.
    void ActionTouchCollider(Engine::CapsuleCollider* collider);

    int32_t _catSerailIndex = 0;
    bool _playingAnimation = false;
    bool _sick = false;
    bool _eating = false;
    Engine::Ref<Engine::GameObject> _bowlObject;
};

}  // namespace Pawmark::Controller
