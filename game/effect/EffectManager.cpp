/*
 * Creates effects from template paths and places them under a parent or directly in the scene.
 * Full-screen effects also dim the background: their OneTimeEffect handler is wrapped so that the
 * effect's handler runs first and EndOneTimeEffect then lifts the dim. The hungry mark is the one
 * effect kept by reference, because it is removed on request.
 */
#include "game/effect/EffectManager.h"

#include "engine/core/Template.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/math/Quaternion.h"
#include "game/effect/OneTimeEffect.h"
#include "game/interface/InterfaceManager.h"
#include "game/sound/SoundManager.h"

namespace Pawmark::Effect {

namespace {

// Puts effect under parent at a local position and rotation, keeping its world scale.
void Attach(Engine::GameObject* effect, Engine::GameObject* parent, Engine::Vector3 localPosition,
            Engine::Quaternion localRotation) {
    // Read before SetParent, because afterwards the world scale would already include the
    // parent's.
    const Engine::Vector3 worldScale = effect->transform().lossyScale();
    effect->SetParent(parent, false);
    if (parent) {
        const Engine::Vector3 p = parent->transform().lossyScale();
        // An effect of world scale 1 under a parent of scale 2 gets local scale 0.5, and 0.5 * 2
        // is 1 again. An axis on which the parent's scale is 0 keeps the effect's own value, which
        // avoids dividing by zero.
        auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
        effect->transform().SetLocalScale(
            Engine::Vector3(divide(worldScale.x, p.x), divide(worldScale.y, p.y), divide(worldScale.z, p.z)));
    }
    effect->transform().SetLocalPosition(localPosition);
    effect->transform().SetLocalRotation(localRotation);
}

}  // namespace

void EffectManager::ShowHungryEffect(Engine::GameObject* trans) {
    Engine::GameObject* mark = Engine::Instantiate(kHungryPath);
    if (!mark) return;
    Attach(mark, trans, Engine::Vector3(-1.0f, -0.3f, -2.0f), Engine::Quaternion::Euler(0.0f, -50.0f, 0.0f));
    // An earlier mark is not removed: the main cat hides it before each load.
    _hungryObject = mark;
}

void EffectManager::HideHungryEffect() {
    // Without a mark nothing is destroyed, and the Reset below makes a repeated call do nothing.
    if (Engine::GameObject* mark = _hungryObject.Get()) Engine::GameObject::Destroy(mark);
    _hungryObject.Reset();
}

void EffectManager::ShowFullScreenEffect(const char* path, EndHandler onEndEffect, bool replaceHandler) {
    Engine::GameObject* effect = Engine::Instantiate(path);
    if (effect) {
        if (auto* oneTime = effect->GetComponent<OneTimeEffect>()) {
            // With replaceHandler false the template's own handler is kept and the one passed in
            // is ignored.
            EndHandler first = replaceHandler ? std::move(onEndEffect) : oneTime->onEndEffect;
            // The handler runs later, when the particles stop, so it holds the manager through a
            // Ref and checks it then instead of capturing this.
            Engine::Ref<EffectManager> self(this);
            oneTime->onEndEffect = [first = std::move(first), self] {
                if (first) first();
                if (EffectManager* manager = self.Get()) manager->EndOneTimeEffect();
            };
        }
    }
    if (auto* ui = Interface::InterfaceManager::Instance()) ui->ShowBackgroundDimPopup();
}

void EffectManager::ShowYummyEffect(Engine::GameObject* trans, Engine::GameObject* boneTransform) {
    Engine::GameObject* effect = Engine::Instantiate(kYummyPath);
    if (effect) {
        Attach(effect, trans, Engine::Vector3(1.0f, -0.5f, -3.0f), Engine::Quaternion::identity());
        if (auto* oneTime = effect->GetComponent<OneTimeEffect>()) {
            // Unlike the box effects, this one takes no handler from the caller, so the template's
            // own is kept and runs before the dim is lifted.
            EndHandler own = oneTime->onEndEffect;
            Engine::Ref<EffectManager> self(this);
            oneTime->onEndEffect = [own = std::move(own), self] {
                if (own) own();
                if (EffectManager* manager = self.Get()) manager->EndOneTimeEffect();
            };
        }
    }
    // The bone part is created independently of the main effect and has no share in lifting the
    // dim. Its local scale is set to one, so it takes on the bone's scale, where Attach would
    // cancel it out.
    if (boneTransform) {
        if (Engine::GameObject* bonePart = Engine::Instantiate(kYummyBonePath)) {
            bonePart->SetParent(boneTransform, false);
            bonePart->transform().SetLocalPosition(Engine::Vector3::zero());
            bonePart->transform().SetLocalRotation(Engine::Quaternion::identity());
            bonePart->transform().SetLocalScale(Engine::Vector3::one());
        }
    }
    if (auto* ui = Interface::InterfaceManager::Instance()) ui->ShowBackgroundDimPopup();
}

void EffectManager::ShowLuckyBoxEffect(EndHandler onEndEffect) {
    ShowFullScreenEffect(kLuckyBoxPath, std::move(onEndEffect), true);
}

void EffectManager::ShowGiftBoxEffect(EndHandler onEndEffect) {
    if (auto* sound = Sound::SoundManager::Instance()) sound->PlaySFX("ef_0601.mp3");
    ShowFullScreenEffect(kGiftBoxPath, std::move(onEndEffect), true);
}

void EffectManager::ShowCooltimeEndEffect() {
    Engine::GameObject* effect = Engine::Instantiate(kCooltimeEndPath);
    // No parent is set here, so the position is not relative to a cat or other object.
    if (effect) effect->transform().SetLocalPosition(Engine::Vector3(0.0f, 3.0f, 0.0f));
}

void EffectManager::ShowHeartEffect(Engine::GameObject* trans) {
    Engine::GameObject* effect = Engine::Instantiate(kHeartPath);
    if (effect) Attach(effect, trans, Engine::Vector3(0.0f, 0.0f, -5.0f), Engine::Quaternion::identity());
}

void EffectManager::ShowTouchEffect(Engine::Vector3 point) {
    Engine::GameObject* effect = Engine::Instantiate(kTouchPath);
    // The point is a world position, hence SetPosition and no parent.
    if (effect) effect->transform().SetPosition(point);
}

void EffectManager::EndOneTimeEffect() {
    if (auto* ui = Interface::InterfaceManager::Instance()) ui->HideBackgroundDimPopup();
}

}  // namespace Pawmark::Effect

ENGINE_REGISTER_COMPONENT(Pawmark::Effect::EffectManager)
