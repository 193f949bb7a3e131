/*
 * Checks the particle simulation by its counts, ages, positions and playing state, without drawing
 * anything. MakeSystem returns a stopped, empty system, and a test fills in its settings before
 * starting it. Tests about playing call Play and then step the world in fixed frames, while tests
 * about placement and seeds call Simulate, which jumps to a time from the start and leaves the
 * system paused. The template tests at the end write JSON resources and instantiate them, to check
 * how settings are read and how bad ones are refused.
 */
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleRegistration.h"
#include "tests/engine/core/EngineTestFixture.h"

namespace {

using Engine::ParticleSystem;
using Engine::Vector3;
using Engine::World;

// Frame steps of 0.25 s are exact in binary, so emission counts and ages come out exactly.
constexpr float kFrame = 0.25f;

class ParticleSystemTest : public EngineTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::ParticleRegistration::RegisterAll();
    }

    // A one-shot system with no rate emission and a fixed seed; the test adds what it looks at.
    ParticleSystem* MakeSystem(const char* name = "Effect") {
        auto* object = Engine::GameObject::Create(name);
        auto* ps = object->AddComponent<ParticleSystem>();
        // Drops anything begun under the default settings, so the first particles come from the
        // test's own Play or Simulate.
        ps->Stop(false, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        ps->looping = false;
        ps->duration = 1.0f;
        ps->rateOverTime = 0.0f;
        // Two frames of 0.25 s.
        ps->startLifetime = 0.5f;
        // Automatic seeding is turned off so that the fixed seed below is the one used.
        ps->useAutoRandomSeed = false;
        ps->randomSeed = 7;
        return ps;
    }
};

TEST_F(ParticleSystemTest, OneShotPlaysUntilItsLastParticleDies) {
    struct Case {
        float lifetime;
        float emittingUntil;  // the system's duration
        float aliveUntil;     // when the burst's particles are gone
    };
    // A short life ends with the duration; a long one outlives it and keeps the system playing.
    for (const Case c : {Case{0.5f, 1.0f, 1.0f}, Case{2.0f, 1.0f, 2.0f}}) {
        // Names the case by its lifetime in a failure message, since both run the same checks.
        SCOPED_TRACE(c.lifetime);
        auto* ps = MakeSystem();
        ps->startLifetime = c.lifetime;
        ps->bursts = {{0.0f, 10}};
        ps->Play();
        EXPECT_TRUE(ps->isPlaying());
        float t = 0.0f;
        // The small margin keeps the end moment out of the loop: a limit of 1 s gives four steps,
        // at 0, 0.25, 0.5 and 0.75, and the checks below then look at exactly 1 s.
        for (; t < c.aliveUntil - 0.01f; t += kFrame) {
            EXPECT_TRUE(ps->isPlaying()) << "at " << t;
            EXPECT_TRUE(ps->IsAlive()) << "at " << t;
            // In the long case emission ends at 1 s, while the particles keep the system playing
            // until 2 s.
            EXPECT_EQ(ps->isEmitting(), t < c.emittingUntil) << "at " << t;
            World::Step(kFrame);
        }
        EXPECT_EQ(ps->particleCount(), 0);
        EXPECT_FALSE(ps->isPlaying());
        EXPECT_FALSE(ps->IsAlive());
        EXPECT_TRUE(ps->isStopped());
        // Empties the world between the cases; the next one makes a new system, and ps must not be
        // used after this.
        World::Reset();
    }
}

TEST_F(ParticleSystemTest, LoopingSystemRepeatsItsBurstsUntilStopped) {
    auto* ps = MakeSystem();
    ps->looping = true;
    ps->duration = 0.5f;
    // Longer than the 2 s played, so no particle dies and the count is the sum of all bursts so
    // far.
    ps->startLifetime = 10.0f;
    ps->bursts = {{0.0f, 3}, {0.25f, 2, 2, 0.125f}};  // 3 at the start, then 2 twice a cycle
    ps->Play();
    World::StepFrames(8, kFrame);  // 2 s = 4 cycles of 3 + 2 + 2
    // A frame includes its start but not its end, so the burst due at exactly 2 s, the start of
    // the fifth cycle, is not counted yet.
    EXPECT_EQ(ps->particleCount(), 4 * 7);
    EXPECT_TRUE(ps->isPlaying());

    // A plain Stop ends emission but leaves the living particles to run out their time.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->IsAlive()) << "its particles still live";
    // One more second makes the oldest particles 3 s old, still far from their 10 s, so a changed
    // count could only come from new ones.
    World::StepFrames(4, kFrame);
    EXPECT_EQ(ps->particleCount(), 4 * 7) << "nothing new after Stop";
    // This reaches 13 s after Play. The last burst came at 1.875 s, so its particles are gone by
    // 11.875 s.
    World::StepFrames(40, kFrame);
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    World::Step(kFrame);
    // The first frame covers 0 to 0.25 s, so it holds the burst of 3 but not the one due at
    // exactly 0.25 s.
    EXPECT_EQ(ps->particleCount(), 3) << "Play after Stop starts from the beginning";
    // Unlike the plain Stop above, this removes the particles at once.
    ps->Stop(true, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, StartDelayHoldsEmissionButCountsAsPlaying) {
    auto* ps = MakeSystem();
    ps->startDelay = 0.5f;
    ps->bursts = {{0.0f, 4}};
    ps->Play();
    World::Step(kFrame);
    EXPECT_TRUE(ps->isPlaying());
    // Alive without a single particle: a system waiting out its delay must not be taken for a
    // finished one.
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_EQ(ps->particleCount(), 0);
    World::Step(kFrame);
    EXPECT_EQ(ps->particleCount(), 0) << "the delay ends exactly at this frame's end";
    World::Step(kFrame);
    EXPECT_EQ(ps->particleCount(), 4);
    // The delay ends at 0.5 s and the third frame at 0.75 s, so 0.25 s of the 0.5 s life is used
    // up.
    EXPECT_FLOAT_EQ(ps->particles()[0].remainingLifetime, 0.25f)
        << "born at the burst, aged by the rest of the frame";
}

TEST_F(ParticleSystemTest, RateEmitsEvenlyAndMaxParticlesCaps) {
    auto* ps = MakeSystem();
    // Long enough that no particle dies here, so the count equals what was emitted.
    ps->startLifetime = 100.0f;
    ps->duration = 10.0f;
    ps->rateOverTime = 8.0f;
    ps->Play();
    World::StepFrames(3, kFrame);
    // 8 a second for 0.75 s is 6, or 2 in each frame.
    EXPECT_EQ(ps->particleCount(), 6);
    // Newborns are spread over the frame: within one frame the ages differ by 1/rate.
    const auto& p = ps->particles();
    // The last but one was born 1/8 s earlier and so has less life left, which makes the
    // difference negative.
    EXPECT_NEAR(p[p.size() - 2].remainingLifetime - p[p.size() - 1].remainingLifetime, -0.125f, 1e-4f);

    // Changed while playing: the new rate asks for 250 particles a frame, but there is room for
    // just 4 beside the 6 alive.
    ps->maxParticles = 10;
    ps->rateOverTime = 1000.0f;
    World::StepFrames(2, kFrame);
    EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticleSystemTest, FixedSeedRepeatsParticlesAndAnotherSeedDoesNot) {
    auto positions = [](ParticleSystem* ps) {
        std::vector<Vector3> out;
        for (const auto& p : ps->particles()) out.push_back(p.position);
        return out;
    };
    auto setUp = [this](uint32_t seed) {
        auto* ps = MakeSystem();
        ps->shape = Engine::ParticleSystemShapeType::Sphere;
        ps->startSpeed = Engine::MinMaxFloat(1.0f, 3.0f);
        ps->bursts = {{0.0f, 8}};
        // Replaces the seed set by MakeSystem; the other settings are the same for all three
        // systems.
        ps->randomSeed = seed;
        return ps;
    };
    auto* a = setUp(7);
    auto* b = setUp(7);
    auto* c = setUp(8);
    for (auto* ps : {a, b, c}) ps->Simulate(0.4f);
    // 0.4 s is within the 0.5 s life, so the whole burst is still there to compare.
    ASSERT_EQ(a->particleCount(), 8);
    EXPECT_TRUE(a->isPaused());
    // Exact equality is intended: the same seed and the same steps must give the same floats.
    EXPECT_EQ(positions(a), positions(b));
    EXPECT_NE(positions(a), positions(c));

    const auto first = positions(a);
    // Had this continued from 0.4 s, the particles would be past their 0.5 s life and the list
    // empty.
    a->Simulate(0.4f);  // from the start again
    EXPECT_EQ(positions(a), first);
}

TEST_F(ParticleSystemTest, ShapesPlaceAndAimParticles) {
    using Engine::ParticleSystemShapeType;
    auto* cone = MakeSystem();
    cone->shape = ParticleSystemShapeType::Cone;
    // With no radius the particles start at one point, so the cone shows in their directions
    // alone.
    cone->shapeRadius = 0.0f;
    cone->shapeAngle = 30.0f;
    auto* sphere = MakeSystem();
    sphere->shape = ParticleSystemShapeType::Sphere;
    sphere->shapeRadius = 2.0f;
    auto* box = MakeSystem();
    box->shape = ParticleSystemShapeType::Box;
    box->shapeBoxSize = Vector3(2.0f, 4.0f, 6.0f);
    for (auto* ps : {cone, sphere, box}) {
        ps->startSpeed = 1.0f;
        ps->startLifetime = 10.0f;
        ps->bursts = {{0.0f, 200}};
        // A step this short moves a particle by 0.0001 units at speed 1, so the positions are
        // practically those at birth. The tolerances below allow for it.
        ps->Simulate(0.0001f);
        ASSERT_EQ(ps->particleCount(), 200);
    }
    float widestCone = 0.0f;
    for (const auto& p : cone->particles()) {
        const float angle = Vector3::Angle(p.velocity, Vector3::forward());
        widestCone = std::max(widestCone, angle);
        EXPECT_NEAR(p.position.magnitude(), 0.0f, 1e-3f);
    }
    EXPECT_LE(widestCone, 30.01f);
    // The upper limit alone would also hold if every particle flew straight along the axis.
    EXPECT_GT(widestCone, 20.0f) << "the cone is filled, not just its axis";
    for (const auto& p : sphere->particles()) {
        EXPECT_LE(p.position.magnitude(), 2.0f + 1e-3f);
        EXPECT_NEAR(Vector3::Angle(p.velocity, p.position), 0.0f, 0.5f) << "flies outwards";
    }
    Vector3 largest;
    for (const auto& p : box->particles()) {
        // Keeps the largest distance on each axis separately, so the three values may come from
        // different particles.
        largest =
            Vector3(std::max(largest.x, std::abs(p.position.x)), std::max(largest.y, std::abs(p.position.y)),
                    std::max(largest.z, std::abs(p.position.z)));
        EXPECT_NEAR(Vector3::Angle(p.velocity, Vector3::forward()), 0.0f, 1e-2f);
    }
    // The box is centred on the object, so its size of (2, 4, 6) reaches 1, 2 and 3 units from the
    // middle.
    EXPECT_LE(largest.x, 1.001f);
    EXPECT_LE(largest.y, 2.001f);
    EXPECT_LE(largest.z, 3.001f);
    EXPECT_GT(largest.z, 2.5f) << "spread over the whole box";
}

TEST_F(ParticleSystemTest, SimulationSpaceDecidesWhetherParticlesFollowTheObject) {
    for (auto space :
         {Engine::ParticleSystemSimulationSpace::Local, Engine::ParticleSystemSimulationSpace::World}) {
        auto* ps = MakeSystem();
        ps->simulationSpace = space;
        ps->shape = Engine::ParticleSystemShapeType::Box;
        // An empty box gives birth exactly at the object's origin, and with no speed the space
        // setting alone decides the stored position.
        ps->shapeBoxSize = Vector3::zero();
        ps->startSpeed = 0.0f;
        ps->startLifetime = 5.0f;
        ps->bursts = {{0.0f, 1}};
        ps->transform().SetPosition(Vector3(10.0f, 0.0f, 0.0f));
        ps->Play();
        World::Step(kFrame);
        // Moved after the first step, when the particle already exists; a move before its birth
        // would not tell the two spaces apart.
        ps->transform().SetPosition(Vector3(20.0f, 0.0f, 0.0f));
        World::Step(kFrame);
        ASSERT_EQ(ps->particleCount(), 1);
        // Local positions are relative to the object; world ones stay where they were born.
        const float expected = space == Engine::ParticleSystemSimulationSpace::World ? 10.0f : 0.0f;
        // A local particle stores 0 although its object is now at 20, while a world one keeps the
        // 10 where it was born.
        EXPECT_NEAR(ps->particles()[0].position.x, expected, 1e-4f);
        World::Reset();
    }
}

TEST_F(ParticleSystemTest, GravityAndLifetimeCurvesShapeParticles) {
    auto* ps = MakeSystem();
    ps->startSpeed = 0.0f;
    ps->startLifetime = 2.0f;
    ps->startSize = 0.4f;
    ps->startColor = Engine::Color(1.0f, 0.5f, 0.0f, 1.0f);
    ps->gravityModifier = 0.5f;
    // Key times are fractions of the particle's life, not seconds.
    ps->sizeOverLifetime.keys = {{0.0f, 1.0f}, {1.0f, 0.0f}};
    ps->colorOverLifetime.keys = {{0.0f, Engine::Color::white()}, {1.0f, Engine::Color(1, 1, 1, 0)}};
    ps->bursts = {{0.0f, 1}};
    ps->Play();
    // Four frames make 1 s, half of the 2 s life, so both curves are read at 0.5.
    World::StepFrames(4, kFrame);
    ASSERT_EQ(ps->particleCount(), 1);
    const auto& p = ps->particles()[0];
    // Half of normal gravity for 1 s: 9.81 * 0.5 * 1 = 4.905 downwards.
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3f);
    // The curve is a factor on the start size: 0.4 * 0.5 = 0.2.
    EXPECT_NEAR(p.size, 0.2f, 1e-4f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(p.color.g, 0.5f) << "the gradient multiplies the start colour";
}

TEST_F(ParticleSystemTest, UpdateFollowsScaledTime) {
    auto* ps = MakeSystem();
    ps->startLifetime = 1.0f;
    ps->bursts = {{0.0f, 1}};
    ps->Play();
    Engine::Time::SetTimeScale(0.5f);
    World::StepFrames(2, kFrame);
    ASSERT_EQ(ps->particleCount(), 1);
    // Two frames of 0.25 s at half speed age the particle by 0.25 s of its 1 s.
    EXPECT_FLOAT_EQ(ps->particles()[0].remainingLifetime, 0.75f);
    // At scale zero the frames still run, but the particle must not age.
    Engine::Time::SetTimeScale(0.0f);
    World::StepFrames(2, kFrame);
    EXPECT_FLOAT_EQ(ps->particles()[0].remainingLifetime, 0.75f);
    // The scale is global rather than part of the system, so it is put back to normal.
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(ParticleSystemTest, ChildSystemsFollowTheParentAndKeepItAlive) {
    auto* parent = MakeSystem("Parent");
    auto* child = MakeSystem("Child");
    // Attached before Play, so that starting the parent starts the child too.
    child->gameObject()->SetParent(parent->gameObject());
    child->startLifetime = 3.0f;
    child->bursts = {{0.0f, 1}};
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    // At 1.5 s both systems are past their 1 s duration, while the child's particle has half of
    // its 3 s left.
    World::StepFrames(6, kFrame);
    EXPECT_FALSE(parent->isPlaying());
    // Passing false asks about the parent alone; the default includes its children.
    EXPECT_FALSE(parent->IsAlive(false));
    EXPECT_TRUE(parent->IsAlive()) << "the child's particle still lives";
    // Clear reaches the child as well. As the child has stopped emitting by now, nothing is left
    // to keep the parent alive.
    parent->Clear();
    EXPECT_FALSE(parent->IsAlive());
}

TEST_F(ParticleSystemTest, TextureSheetFramesRunOverLife) {
    auto* ps = MakeSystem();
    ps->textureSheetAnimation = true;
    ps->textureSheetTilesX = 2;
    ps->textureSheetTilesY = 2;
    // A bare particle is enough, as the frame is worked out from its lifetimes and start frame
    // with no simulation.
    Engine::Particle p;
    p.startLifetime = 1.0f;
    for (const auto& [age, frame] :
         std::vector<std::pair<float, int>>{{0.0f, 0}, {0.3f, 1}, {0.6f, 2}, {0.99f, 3}}) {
        p.remainingLifetime = 1.0f - age;
        // The part of life used, times the 4 tiles, rounded down: 0.3 gives 1.2 and so frame 1,
        // 0.99 gives 3.96 and so frame 3.
        EXPECT_EQ(ps->TextureSheetFrame(p), frame) << "at age " << age;
    }
    ps->textureSheetCycles = 2.0f;  // twice through the sheet
    p.remainingLifetime = 0.4f;
    // At age 0.6 two cycles make 1.2 runs, so 0.2 of the second run is done: 0.2 * 4 = 0.8, still
    // frame 0.
    EXPECT_EQ(ps->TextureSheetFrame(p), 0);
    p.startFrame = 1.0f;
    // The start frame shifts the result by one tile.
    EXPECT_EQ(ps->TextureSheetFrame(p), 1);
}

TEST_F(ParticleSystemTest, TemplateSetsEveryKindOfSetting) {
    // Ranges are written in each accepted form: a pair of numbers, an object with min and max, or
    // a single number. Enum values are given by name.
    WriteResource("Effects/Hearts.prefab.json", R"({
      "name": "Hearts",
      "components": [{"type": "ParticleSystem", "fields": {
        "duration": 2, "looping": false, "startDelay": 0.5, "playOnAwake": false,
        "startLifetime": [0.5, 1.5], "startSpeed": {"min": 1, "max": 2}, "startSize": 0.3,
        "startRotation": [0, 360], "startColor": {"min": [1, 0, 0, 1], "max": [1, 1, 1, 1]},
        "gravityModifier": -0.2, "simulationSpace": "World", "maxParticles": 50,
        "rateOverTime": 0, "bursts": [{"time": 0, "count": 12}, {"time": 0.5, "count": 3, "cycles": 2, "interval": 0.2}],
        "shape": "Sphere", "shapeRadius": 0.25,
        "colorOverLifetime": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 1, 1, 0]}],
        "sizeOverLifetime": [{"time": 0, "value": 0.5}, {"time": 1, "value": 1}],
        "textureSheetAnimation": true, "textureSheetTilesX": 4, "textureSheetTilesY": 2,
        "randomSeed": 3, "useAutoRandomSeed": false}},
        {"type": "ParticleSystemRenderer", "fields": {"blend": "Alpha"}}]
    })");
    auto* object = Engine::Instantiate("Effects/Hearts");
    ASSERT_NE(object, nullptr);
    auto* ps = object->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_FALSE(ps->isPlaying()) << "playOnAwake false";
    EXPECT_EQ(ps->startLifetime, Engine::MinMaxFloat(0.5f, 1.5f));
    EXPECT_EQ(ps->startSpeed, Engine::MinMaxFloat(1.0f, 2.0f));
    EXPECT_EQ(ps->startColor.min, Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(ps->simulationSpace, Engine::ParticleSystemSimulationSpace::World);
    EXPECT_EQ(ps->shape, Engine::ParticleSystemShapeType::Sphere);
    ASSERT_EQ(ps->bursts.size(), 2u);
    // The extra parentheses are needed: the preprocessor would otherwise split the braced list at
    // its commas into more macro arguments.
    EXPECT_EQ(ps->bursts[1], (Engine::ParticleBurst{0.5f, 3, 2, 0.2f}));
    EXPECT_EQ(ps->colorOverLifetime.keys.size(), 2u);
    // Halfway between the keys 0.5 and 1 the curve gives 0.75.
    EXPECT_FLOAT_EQ(ps->sizeOverLifetime.Evaluate(0.5f), 0.75f);
    EXPECT_EQ(ps->textureSheetTilesX, 4);
    EXPECT_EQ(ps->randomSeed, 3u);

    // Starts the system through its method's name given as text, not by a direct call.
    ps->Invoke("Play");
    EXPECT_TRUE(ps->isPlaying());
    // 3 s covers the longest case: 0.5 s delay, last burst repeat 0.7 s later, and at most 1.5 s
    // of life, so 2.7 s.
    World::StepFrames(12, kFrame);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, MalformedSettingsAreLoggedAndKeepTheirDefaults) {
    // Each bad field is wrong in its own way, such as an unknown name, a list of three for a
    // range, a burst without a count, a number for a name, or key times that run backwards.
    WriteResource("Effects/Bad.prefab.json", R"({"components": [{"type": "ParticleSystem", "fields": {
        "shape": "Donut", "startSize": [1, 2, 3], "bursts": [{"time": 0}], "simulationSpace": 5,
        "colorOverLifetime": [{"time": 1, "color": [1, 1, 1]}, {"time": 0, "color": [1, 1, 1]}],
        "startColor": "red", "duration": 2}}]})");
    auto* object = Engine::Instantiate("Effects/Bad");
    // Bad fields do not stop the object from being made.
    ASSERT_NE(object, nullptr);
    auto* ps = object->GetComponent<ParticleSystem>();
    EXPECT_EQ(ps->shape, Engine::ParticleSystemShapeType::Cone);
    EXPECT_EQ(ps->startSize, Engine::MinMaxFloat(1.0f));
    // The burst without a count is not filled in with a guess; the list stays empty.
    EXPECT_TRUE(ps->bursts.empty());
    EXPECT_EQ(ps->simulationSpace, Engine::ParticleSystemSimulationSpace::Local);
    EXPECT_TRUE(ps->colorOverLifetime.keys.empty());
    EXPECT_EQ(ps->startColor, Engine::MinMaxColor());
    EXPECT_FLOAT_EQ(ps->duration, 2.0f) << "good fields beside bad ones still apply";
    // The log must mention each refused field by name, so the mistake can be found in the
    // template.
    for (const char* field :
         {"shape", "startSize", "bursts", "simulationSpace", "colorOverLifetime", "startColor"})
        EXPECT_TRUE(LoggedErrorContaining(field)) << field;
}

}  // namespace
