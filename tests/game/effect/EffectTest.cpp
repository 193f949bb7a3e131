/*
 * Checks how effects start, move and end by stepping a test world frame by frame. The fixture
 * writes small effect templates into the test's resource folder, EffectManager or Instantiate
 * builds objects from them, and components on those objects fire the end handlers. Tests hold
 * objects through Engine::Ref, which turns empty once the object is destroyed, so they can watch a
 * removal. EffectManager keeps state between tests, so it is reset on both sides. The last test
 * lays the shipped templates over the small ones and loads those instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleRegistration.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "game/effect/EffectManager.h"
#include "game/effect/LimitTimeEffect.h"
#include "game/effect/OneTimeEffect.h"
#include "game/effect/UVAnimation.h"
#include "game/effect/VFXCurveAnimation.h"
#include "tests/game/interface/InterfaceTestWorld.h"

namespace Pawmark::Effect {
namespace {

// A one-shot burst that has died out after about half a second, ended by a OneTimeEffect.
constexpr const char* kShortBurst = R"({
  "name": "%NAME%",
  "components": [
    {"type": "ParticleSystem", "fields": {"duration": 0.2, "looping": false, "startLifetime": 0.3,
      "rateOverTime": 0, "bursts": [{"time": 0, "count": 5}], "useAutoRandomSeed": false, "randomSeed": 7}},
    {"type": "OneTimeEffect"}
  ]
})";

// Adds effect templates and the render and particle component types to the interface test world.
// Steps advance time by a tenth of a second, which the step counts in the tests depend on.
class EffectTest : public Interface::Testing::InterfaceTestWorld {
protected:
    void SetUp() override {
        InterfaceTestWorld::SetUp();
        // Templates name their components by text, such as "ParticleSystem", so the types are
        // registered before a test builds an object from one.
        Engine::RenderRegistration::RegisterAll();
        Engine::ParticleRegistration::RegisterAll();
        EffectManager::ResetInstanceState();
        WriteEffect("LuckyBox", kShortBurst);
        WriteEffect("GiftBox", kShortBurst);
        WriteEffect("hungry", R"({"name": "hungry", "components": [{"type": "ParticleSystem"}]})");
    }
    void TearDown() override {
        // The manager lets go of its state while the world it refers to is still standing; the
        // base teardown comes last.
        EffectManager::ResetInstanceState();
        InterfaceTestWorld::TearDown();
    }

    // Replaces the first "%NAME%" only, and writes text without that marker unchanged. The text is
    // taken by value, so the shared template constant is never altered. An existing template of
    // the same name is overwritten.
    void WriteEffect(const std::string& name, std::string text) {
        std::filesystem::create_directories(_dir / "res/FX/FXprefab");
        const size_t at = text.find("%NAME%");
        if (at != std::string::npos) text.replace(at, 6, name);
        // The stream is a temporary, so the template is flushed and closed by the end of this
        // statement and can be loaded straight away.
        std::ofstream(_dir / "res/FX/FXprefab" / (name + ".prefab.json")) << text;
    }

    // Dereferences the instance without a check, so it may be called only while the interface
    // manager exists.
    static Interface::InterfaceManager& Ui() { return *Interface::InterfaceManager::Instance(); }
};

// What the end handler saw when it ran, and what followed it.
TEST_F(EffectTest, BoxEffectRunsTheHandlerThenTakesTheDimThenTheEffect) {
    EffectManager* effects = EffectManager::Instance();
    ASSERT_NE(effects, nullptr);
    bool handlerRan = false;
    bool dimDuringHandler = false;
    bool effectDuringHandler = false;
    // Declared before the call because the handler captures it by reference. It is filled in
    // afterwards, once the object can be found by name, and the handler reads it only when the
    // particles have ended.
    Engine::Ref<Engine::GameObject> effect;
    effects->ShowLuckyBoxEffect([&] {
        handlerRan = true;
        dimDuringHandler = Ui().BackgroundDimPopupObject() != nullptr;
        effectDuringHandler = effect.Get() && !effect.Get()->IsDestroyed();
    });
    effect = Engine::GameObject::Find("LuckyBox");
    ASSERT_TRUE(effect.Get());
    EXPECT_NE(Ui().BackgroundDimPopupObject(), nullptr) << "the dim goes up with the effect";

    // Stops at the very step in which the handler runs, so the checks below see the state at the
    // end of that frame.
    for (int i = 0; i < 30 && !handlerRan; ++i) Step();
    ASSERT_TRUE(handlerRan) << "the particles stop within three seconds";
    EXPECT_TRUE(dimDuringHandler) << "the caller's handler runs before the dim is taken away";
    EXPECT_TRUE(effectDuringHandler) << "the effect is still there while its handler runs";
    EXPECT_EQ(Ui().BackgroundDimPopupObject(), nullptr);
    EXPECT_FALSE(effect.Get()) << "the effect object is gone at the end of that frame";
}

TEST_F(EffectTest, MissingTemplateStillDimsAndNeverEnds) {
    // SetUp wrote this template, so it is removed again before the manager tries to load it.
    std::filesystem::remove(_dir / "res/FX/FXprefab/GiftBox.prefab.json");
    bool handlerRan = false;
    EffectManager::Instance()->ShowGiftBoxEffect([&] { handlerRan = true; });
    // Two seconds is well past the half second a burst lasts. No effect object exists to report an
    // end, so the handler stays silent and the dim stays up.
    Step(20);
    EXPECT_FALSE(handlerRan);
    EXPECT_NE(Ui().BackgroundDimPopupObject(), nullptr);
}

TEST_F(EffectTest, OnlyTheLastHungryMarkIsRecordedAndHidden) {
    Engine::GameObject* cat = Engine::GameObject::Create("Cat");
    EffectManager* effects = EffectManager::Instance();
    effects->ShowHungryEffect(cat);
    // A ref is kept because the second call replaces the manager's record, after which the manager
    // no longer leads to this object.
    Engine::Ref<Engine::GameObject> first = effects->hungryObject();
    effects->ShowHungryEffect(cat);
    Engine::Ref<Engine::GameObject> second = effects->hungryObject();
    ASSERT_TRUE(first.Get() && second.Get());
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_EQ(second.Get()->parent(), cat);
    // The offset is local to the cat, so the mark keeps its distance in depth when the cat moves.
    EXPECT_NEAR(second.Get()->transform().localPosition().z, -2.0f, 1e-5f);

    effects->HideHungryEffect();
    // The hidden mark is gone only after a frame has finished, so one step must pass before the
    // refs are checked.
    Step();
    EXPECT_TRUE(first.Get()) << "an earlier mark is not the manager's to remove";
    EXPECT_FALSE(second.Get());
    EXPECT_EQ(effects->hungryObject(), nullptr);
}

TEST_F(EffectTest, LimitTimeEffectEndsAfterItsTime) {
    WriteEffect("crumbs",
                R"({"name": "crumbs", "components": [{"type": "ParticleSystem", "fields": {"looping": true}},
                              {"type": "LimitTimeEffect", "fields": {"_time": 0.5}}]})");
    // The particles loop and never run out, which leaves the timer as the only thing that can end
    // this effect.
    Engine::Ref<Engine::GameObject> crumbs = Engine::Instantiate("FX/FXprefab/crumbs");
    ASSERT_TRUE(crumbs.Get());
    int ended = 0;
    crumbs.Get()->GetComponent<LimitTimeEffect>()->onEndEffect = [&] { ++ended; };
    // Four steps make 0.4 seconds, short of the 0.5 limit, and two more make 0.6. Stopping on
    // either side of the limit keeps rounding at exactly 0.5 from deciding the result.
    Step(4);
    EXPECT_EQ(ended, 0);
    Step(2);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(crumbs.Get());
}

TEST_F(EffectTest, CurveAnimationWaitsForItsDelayThenRepeatsEveryDuration) {
    Engine::GameObject* object = Engine::GameObject::Create("Spark");
    auto* curve = object->AddComponent<FXHelper::VFXCurveAnimation>();
    curve->delayTime = 1.0f;
    curve->duration = 2.0f;
    curve->AddCurveInfo();
    FXHelper::CurveInfo* info = curve->GetCurveInfo(0);
    ASSERT_NE(info, nullptr);
    // Only the second channel is on, which is Y, the one heightAt reads.
    info->applyOption = {false, true, false, false};
    info->aniCurve = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);  // 2 units a second over a cycle

    // The height once the animation has run `seconds` since it started playing.
    const auto heightAt = [&](float seconds) {
        while (Engine::Time::time() - curve->startTime < seconds - 1e-4f) Step();
        // The loop accepts a time up to 0.0001 seconds short of the target. Without that slack,
        // rounding could add a whole step and shift the height by 0.2.
        return object->transform().localPosition().y;
    };
    // Expected heights are (seconds - 1) modulo 2, times 2: 2.9 gives 1.9 and so 3.8, while 3.1
    // gives 2.1, wraps to 0.1 and so 0.2. Time only moves forward, so the calls must go in rising
    // order.
    EXPECT_NEAR(heightAt(0.5f), 0.0f, 1e-4f) << "nothing moves during the delay";
    EXPECT_NEAR(heightAt(1.5f), 1.0f, 1e-3f) << "half a second into the first cycle";
    EXPECT_NEAR(heightAt(2.9f), 3.8f, 1e-3f) << "near the end of the first cycle";
    EXPECT_NEAR(heightAt(3.1f), 0.2f, 1e-3f) << "the second cycle starts over";
    EXPECT_NEAR(heightAt(3.5f), 1.0f, 1e-3f) << "the same point of the second cycle";
}

TEST_F(EffectTest, CurveChannelNamesAndDefaultScales) {
    FXHelper::CurveInfo info;
    EXPECT_EQ(info.GetValueCount(), 4);
    EXPECT_EQ(info.GetValueName(3), "World");
    info.applyType = FXHelper::ApplyType::Rotation;
    // The default scale depends on the apply type, so it is set after the type is changed.
    info.SetDefaultValueScale();
    EXPECT_EQ(info.valueScale, 360.0f);
    info.applyType = FXHelper::ApplyType::Scale;
    EXPECT_EQ(info.GetValueCount(), 3);
    // Scale has no fourth channel, and asking for its name gives an empty text rather than a
    // failure.
    EXPECT_EQ(info.GetValueName(3), "");
    info.SetDefaultValueScale();
    EXPECT_EQ(info.valueScale, 1.0f);
}

TEST_F(EffectTest, OneShotScrollStopsAfterOneTextureWidth) {
    Engine::GameObject* object = Engine::GameObject::Create("Scroll");
    object->AddComponent<Engine::MeshFilter>();
    auto* renderer = object->AddComponent<Engine::MeshRenderer>();
    // The scroll moves the texture offset of a material, so the renderer gets a textured one
    // before the animation is added.
    auto material = std::make_shared<Engine::Material>(Engine::Shader::Find("Unlit/Texture"));
    material->SetMainTexture(std::make_shared<Engine::Texture2D>(4, 4));
    renderer->SetSharedMaterial(material);
    auto* scroll = object->AddComponent<UVAnimation>();
    scroll->f_ScrollSpeedX = 1.0f;  // one texture width a second
    scroll->b_Repeat = false;
    Step(5);
    EXPECT_TRUE(scroll->enabled());
    // Five steps at one width a second give 0.5, or 0.4 if the first step does not move the
    // texture. The tolerance accepts both.
    EXPECT_NEAR(scroll->targetMat()->mainTextureOffset().x, 0.4f, 0.11f);
    // Fifteen steps in total make 1.5 seconds, safely past the one second a full width takes,
    // after which the component switches itself off.
    Step(10);
    EXPECT_FALSE(scroll->enabled()) << "the scroll runs once";
}

// Every shipped effect loads without a logged fault, carries particle systems and ends the way the
// game expects: the full-screen ones by a OneTimeEffect on their root, the short ones by a timer.
TEST_F(EffectTest, ShippedEffectTemplatesLoadCleanlyAndEndAsExpected) {
    // Overwriting is needed because SetUp has already written LuckyBox, GiftBox and hungry under
    // the same names.
    std::filesystem::copy(
        ShippedRoot() / "FX", _dir / "res/FX",
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::vector<std::string> errors;
    // Collects errors only, and keeps the earlier sink so that it can be put back after the steps.
    Engine::Debug::Sink previous = Engine::Debug::SetSink([&](bool isError, std::string_view line) {
        if (isError) errors.emplace_back(line);
    });
    struct Expected {
        const char* path;
        bool oneTime;
        bool limited;
    };
    // The hungry mark has neither ending component: it stays until the manager hides it or its
    // parent goes.
    const Expected effects[] = {
        {EffectManager::kYummyPath, true, false},     {EffectManager::kLuckyBoxPath, true, false},
        {EffectManager::kGiftBoxPath, true, false},   {EffectManager::kCooltimeEndPath, true, false},
        {EffectManager::kHeartPath, false, true},     {EffectManager::kTouchPath, false, true},
        {EffectManager::kYummyBonePath, false, true}, {EffectManager::kHungryPath, false, false}};
    for (const Expected& e : effects) {
        Engine::GameObject* effect = Engine::Instantiate(e.path);
        ASSERT_NE(effect, nullptr) << e.path;
        // Particle systems may sit on child objects, so the whole tree is searched, while the
        // ending components are looked for on the root alone.
        EXPECT_FALSE(effect->GetComponentsInChildren<Engine::ParticleSystem>().empty()) << e.path;
        EXPECT_EQ(effect->GetComponent<OneTimeEffect>() != nullptr, e.oneTime) << e.path;
        EXPECT_EQ(effect->GetComponent<LimitTimeEffect>() != nullptr, e.limited) << e.path;
    }
    // A few frames run before the sink is restored, so errors logged while the effects play count
    // as well as those from loading.
    Step(3);
    Engine::Debug::SetSink(previous);
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace Pawmark::Effect
