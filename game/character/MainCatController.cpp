/*
 * Runs the main screen's cat from loading to feeding. LoadResource builds the model, adds the
 * animator and touch colliders, and picks the pose from the satiety left. Touches and meals then
 * run as coroutines that trigger animations, wait a fixed time and restore the resting state. The
 * flags _sick and _eating gate them: either one blocks touches, while only _eating blocks a new
 * meal, so a starving cat can still be fed.
 */
#include "game/character/MainCatController.h"

#include <algorithm>
#include <climits>

#include "engine/core/Camera.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/math/Quaternion.h"
#include "game/character/CatAppearance.h"
#include "game/character/CharacterModel.h"
#include "game/effect/EffectManager.h"
#include "game/gamedata/PlayerManager.h"
#include "game/helper/DateTime.h"
#include "game/interface/InterfaceManager.h"
#include "game/processor/CareCatProcessor.h"
#include "game/resource/ResourceManager.h"
#include "game/scene/GameManager.h"
#include "game/sound/SoundManager.h"
#include "game/utils/Well512.h"

namespace Pawmark::Controller {

namespace {
constexpr const char* kBowlPath = "/Bowl";
constexpr int32_t kNoCatNoticeKey = 5019;

void HideHungry() {
    if (Effect::EffectManager* effects = Effect::EffectManager::Instance()) effects->HideHungryEffect();
}
}  // namespace

// The name "ActionTouch" leads to the form that takes only a collider. The animation and time
// lists are exposed as fields, so their contents can differ from the defaults.
void MainCatController::RegisterMembers(Engine::TypeInfo<MainCatController>& t) {
    t.Inherit<CatModelController>();
    t.Field("headAni", &MainCatController::headAni)
        .Field("bodyAni", &MainCatController::bodyAni)
        .Field("headTime", &MainCatController::headTime)
        .Field("bodyTime", &MainCatController::bodyTime);
    t.Method("LoadResource", &MainCatController::LoadResource)
        .Method("ClearResource", &MainCatController::ClearResource)
        .Method("UpdateEatAnimation", &MainCatController::UpdateEatAnimation)
        .Method("ActionTouch", &MainCatController::ActionTouchCollider)
        .Method("TriggerAnimation", &MainCatController::TriggerAnimation)
        .Method("PlayAnimation", &MainCatController::PlayAnimation);
}

// The reference is taken before the bowl is hidden and kept, so the eating scene can show it again
// without another search by path.
void MainCatController::Awake() {
    _bowlObject = Engine::GameObject::Find(kBowlPath);
    if (Engine::GameObject* bowl = _bowlObject.Get()) bowl->SetActive(false);
}

void MainCatController::OnDestroy() {
    HideHungry();
}

// Hides the hungry effect only; the model and the flags are handled in LoadResource.
void MainCatController::ClearResource() {
    HideHungry();
}

// The order matters: the animator must be on the model before UpdateSatietyAnimation, or its
// trigger would reach nothing. A missing manager, table or cat returns before the old model is
// cleared, while later failures leave the new serial stored.
bool MainCatController::LoadResource(int32_t serial) {
    ClearResource();
    _playingAnimation = false;
    _sick = false;
    _eating = false;

    Components::CharacterModel* model = _characterModel.Get();
    const Resource::ResourceManager* resources = Components::CatAppearance::LoadedTables();
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    if (!model || !resources || !player) return false;
    const GameData::OwnedCat* cat = player->GetOwnedCatWithSerial(serial);
    if (!cat) return false;

    _catSerailIndex = serial;
    model->ClearModel();
    if (!Components::CatAppearance(model, resources).Apply(*cat)) return false;
    if (!model->SetAnimatorController(kAnimatorPath)) return false;
    // ActionTouch compares the collider's object name with these bone names, so both places must
    // change together. A missing head or spine bone fails the load, unlike a missing paw bone.
    if (!model->SetSubBoneCapsuleCollider("Bip01 Head", Engine::Vector3(-0.13f, 0.05f, 0.0f), 0.2f, 0.4f, 0))
        return false;
    if (!model->SetSubBoneCapsuleCollider("Bip01 Spine1", Engine::Vector3(0.0f, 0.05f, 0.03f), 0.25f, 0.1f,
                                          0))
        return false;
    // The paws' touch areas: the model files cannot carry colliders, so they are added here; a model
    // without paw bones simply has none.
    for (const char* paw : {"Bip01 L Finger0", "Bip01 R Finger0"})
        model->SetSubBoneCapsuleCollider(paw, Engine::Vector3::zero(), 0.05f, 0.12f, 1);

    // Satiety lost since the last feed: whole seconds (fraction dropped) over the table's step.
    // A last feed in the future (a clock set back) counts as negative loss, as the stored time says.
    const Helper::TimeSpan elapsed = Helper::DateTime::Now() - cat->_lastFeedTime;
    const int64_t seconds = elapsed.Ticks() / Helper::TimeSpan::TicksPerSecond;
    // With a step of 60, 150 elapsed seconds cost 150 / 60 = 2 points, so a satiety of 100 becomes
    // 98. A step below 1 means no loss and also avoids dividing by zero.
    const int64_t lost = resources->SatietyTime() >= 1 ? seconds / resources->SatietyTime() : 0;
    const int64_t remaining = static_cast<int64_t>(cat->_satiety) - lost;
    // Negative loss can push the sum above the stored value, so the 64-bit result is capped before
    // it is narrowed; anything at or below zero becomes 0.
    const int32_t current =
        remaining <= 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(remaining, INT32_MAX));
    UpdateSatietyAnimation(static_cast<Common::SatietyType>(resources->FindSatietyStepIndex(current)));

    // Sets the local scale outright, replacing whatever scale the build left on the model.
    model->SetModelLocalScale(Engine::Vector3(4.5f, 4.5f, 4.5f));
    return true;
}

// Any step but ZERO just sits. ZERO lies down, turns the object and sets _sick, which stays set
// until the next LoadResource, even after a meal.
void MainCatController::UpdateSatietyAnimation(Common::SatietyType satietyType) {
    if (satietyType != Common::SatietyType::ZERO) {
        TriggerAnimation("Sit");
        return;
    }
    PlayAnimation("lie");
    gameObject()->transform().SetRotation(Engine::Quaternion::Euler(0.0f, -25.0f, 0.0f));
    if (Effect::EffectManager* effects = Effect::EffectManager::Instance())
        effects->ShowHungryEffect(gameObject());
    _sick = true;
}

// The serial starts at 0, so asking for a meal before any cat has been loaded shows the notice
// instead.
void MainCatController::UpdateEatAnimation() {
    if (_eating) return;
    if (_catSerailIndex <= 0) {
        if (auto* ui = Interface::InterfaceManager::Instance())
            ui->ShowModalessLanguagePopup(kNoCatNoticeKey);
        return;
    }
    StartCoroutine(ActionEatAnimation());
}

// Without a game manager the touch still counts, with the zero vector as its screen point.
void MainCatController::ActionTouchCollider(Engine::CapsuleCollider* collider) {
    Scene::GameManager* game = Scene::GameManager::Instance();
    ActionTouch(game ? game->LastRayCastPosition() : Engine::Vector3::zero(), collider);
}

void MainCatController::ActionTouch(Engine::Vector3 pos, Engine::CapsuleCollider* collider) {
    if (!collider || _sick || _eating) return;
    const std::string& name = collider->gameObject()->name();
    std::string trigger;
    float seconds = 0.0f;
    // One random index serves both lists, which keeps a name with its duration: index 1 of the
    // head defaults gives "Stretch" and 2.667 seconds. A name without a matching time gets 0, and
    // an empty name list cancels the touch.
    const auto pick = [&](const std::vector<std::string>& names, const std::vector<float>& times) {
        if (names.empty()) return false;
        const size_t i = Utils::Well512::Next(static_cast<uint32_t>(names.size()));
        trigger = names[i];
        seconds = i < times.size() ? times[i] : 0.0f;
        return true;
    };
    if (name == "Bip01 Head") {
        if (!pick(headAni, headTime)) return;
    } else if (name == "Bip01 Spine1") {
        if (!pick(bodyAni, bodyTime)) return;
    } else if (name == "Bip01 L Finger0" || name == "Bip01 R Finger0") {
        trigger = "Lie";
        seconds = 6.667f;
    } else {
        return;
    }
    StartCoroutine(ActionManageAnimation(trigger, seconds));

    if (Effect::EffectManager* effects = Effect::EffectManager::Instance()) {
        if (Engine::Camera* camera = Engine::Camera::main()) {
            // The point arrives in screen coordinates. Its depth is then fixed, so the effect's z
            // does not depend on the camera conversion.
            Engine::Vector3 point = camera->ScreenToWorldPoint(pos);
            point.z = -5.0f;
            effects->ShowTouchEffect(point);
        }
    }
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    const Resource::ResourceManager* resources = Components::CatAppearance::LoadedTables();
    if (player && resources) {
        // The cat is looked up again by serial, so one that is no longer owned just makes no
        // sound.
        if (const GameData::OwnedCat* cat = player->GetOwnedCatWithSerial(_catSerailIndex)) {
            if (auto* sound = Sound::SoundManager::Instance())
                sound->PlaySFX(resources->GetCatAttrPersonalitySound(cat->_nature));
        }
    }
}

// The name is taken by value because the coroutine outlives the caller's local string. If another
// animation is running, this one is put off by a single frame, not until the other ends.
Engine::Routine MainCatController::ActionManageAnimation(std::string stateName, float waitTime) {
    if (_playingAnimation) co_await Engine::NextFrame();
    _playingAnimation = true;
    TriggerAnimation(stateName);
    co_await Engine::WaitForSeconds(waitTime);
    TriggerAnimation("Sit");
    _playingAnimation = false;
}

// _eating is set before the first wait and cleared last, so touches and further meals stay blocked
// for the whole 8.5 seconds and until the feed request has been made.
Engine::Routine MainCatController::ActionEatAnimation() {
    _eating = true;
    if (Engine::GameObject* bowl = _bowlObject.Get()) bowl->SetActive(true);
    HideHungry();
    gameObject()->transform().SetRotation(Engine::Quaternion::Euler(0.0f, 32.0f, 0.0f));
    PlayAnimation("eat");
    // The inner model is checked as well, since the holder can exist without one. The bone lookup
    // may still give null, which is passed on.
    if (Components::CharacterModel* model = _characterModel.Get(); model && model->model()) {
        if (Effect::EffectManager* effects = Effect::EffectManager::Instance())
            effects->ShowYummyEffect(gameObject(), model->FindBoneTransform("Bone015"));
    }
    if (auto* sound = Sound::SoundManager::Instance()) sound->PlaySFX("ef_0503.mp3");
    co_await Engine::WaitForSeconds(kEatSeconds);
    gameObject()->transform().SetRotation(Engine::Quaternion::identity());
    if (Engine::GameObject* bowl = _bowlObject.Get()) bowl->SetActive(false);
    if (Processor::CareCatProcessor* care = Processor::CareCatProcessor::Instance())
        care->RequestCatFeed(_catSerailIndex);
    _eating = false;
}

// The holder's true or false answer is dropped here, so without a model or animator the call
// quietly does nothing.
void MainCatController::TriggerAnimation(const std::string& triggerName) {
    if (Components::CharacterModel* model = _characterModel.Get()) model->TriggerAnimation(triggerName);
}

void MainCatController::PlayAnimation(const std::string& stateName) {
    if (Components::CharacterModel* model = _characterModel.Get()) model->PlayAnimation(stateName);
}

}  // namespace Pawmark::Controller

ENGINE_REGISTER_COMPONENT(Pawmark::Controller::MainCatController)
