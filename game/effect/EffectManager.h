#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "game/common/Manager.h"

namespace Pawmark::Effect {

// Creates the game's particle effects from their templates and places them: hearts after a feeding,
// sparkles where the cat was touched, the hungry mark, the eating scene, the end of a breeding wait
// and the box openings. Full-screen effects dim the screen behind them until they have played out.
class EffectManager : public Common::Manager<EffectManager> {
public:
    static constexpr const char* kObjectName = "EffectManager";

    using EndHandler = std::function<void()>;

    void ShowHungryEffect(Engine::GameObject* trans);
    void HideHungryEffect();
    void ShowYummyEffect(Engine::GameObject* trans, Engine::GameObject* boneTransform);
    void ShowLuckyBoxEffect(EndHandler onEndEffect);
    void ShowGiftBoxEffect(EndHandler onEndEffect);
    void ShowCooltimeEndEffect();
    void ShowHeartEffect(Engine::GameObject* trans);
    void ShowTouchEffect(Engine::Vector3 point);
    // The last end handler of the full-screen effects: takes the dim away.
    void EndOneTimeEffect();

    Engine::GameObject* hungryObject() const { return _hungryObject.Get(); }

    static constexpr const char* kHungryPath = "FX/FXprefab/hungry";
    static constexpr const char* kYummyPath = "FX/FXprefab/yummy";
    static constexpr const char* kYummyBonePath = "FX/FXprefab/yummy(Bone015)";
    static constexpr const char* kLuckyBoxPath = "FX/FXprefab/LuckyBox";
    static constexpr const char* kGiftBoxPath = "FX/FXprefab/GiftBox";
    static constexpr const char* kCooltimeEndPath = "FX/FXprefab/cooltime_end";
    static constexpr const char* kHeartPath = "FX/FXprefab/heart_gli";
    static constexpr const char* kTouchPath = "FX/FXprefab/fairy_gli";

private:
    // Creates a full-screen effect, chains its end handler and dims the screen (also when the
    // template did not load). replaceHandler: the caller's handler instead of the template's own.
    void ShowFullScreenEffect(const char* path, EndHandler onEndEffect, bool replaceHandler);

    Engine::Ref<Engine::GameObject> _hungryObject;
};

}  // namespace Pawmark::Effect
