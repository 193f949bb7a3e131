/*
 * Runs the cat controller inside a small but complete scene, so that each check passes through the
 * real managers, colliders and animator. A test first stores a cat record with GiveCat, then calls
 * LoadResource, which refuses a serial the player does not own, and only then looks at bones or
 * the animator. Touches are written into the engine's shared input state and take effect when Step
 * runs a frame; drags are handed straight to the spin component. Results are read back from the
 * animator, the cat's rotation and the care processor's pending request.
 */
#include "game/character/MainCatController.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/base/JsonValue.h"
#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/math/Quaternion.h"
#include "game/character/SpinObject.h"
#include "game/character/SpriteAnimator.h"
#include "game/character/TouchManager.h"
#include "game/gamedata/CatRecordParser.h"
#include "game/helper/DateTime.h"
#include "game/processor/CareCatProcessor.h"
#include "game/scene/GameManager.h"
#include "game/utils/Well512.h"
#include "tests/game/character/CharacterTestWorld.h"

namespace Pawmark::Controller {
namespace {

// The one serial GiveCat stores. It must differ from 0, which the eating test reads as "no request
// made", and kSerial + 1 must stay unowned for the refused load.
constexpr int32_t kSerial = 77;

// The main scene's cat set up as the scene file does: a camera in front, the game manager, the cat
// object with its controller and a model holder turned to the camera, and the touch manager.
class MainCatControllerTest : public Testing::CharacterTestWorld {
protected:
    // The camera's pose, its field of view and the screen size together decide where ScreenPointOf
    // lands, so changing one of them moves the clicks too. The closing Step runs one frame with
    // the whole scene in place before a test acts.
    void SetUp() override {
        CharacterTestWorld::SetUp();
        Engine::GameObject* eye = Engine::GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->transform().SetPosition(Engine::Vector3(0.0f, 2.3f, -12.5f));
        eye->transform().SetRotation(Engine::Quaternion::Euler(4.0f, 0.0f, 0.0f));
        _camera = eye->AddComponent<Engine::Camera>();
        _camera->SetFieldOfView(30.0f);
        Engine::Screen::SetSize(540, 960);

        _cat = Engine::GameObject::Create("MainObject");
        Engine::GameObject* holder = Engine::GameObject::Create("Model", _cat);
        holder->transform().SetLocalRotation(Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
        _controller = _cat->AddComponent<MainCatController>();
        _controller->SetCharacterModel(holder->AddComponent<Components::CharacterModel>());
        Engine::GameObject::Create("GameManager")->AddComponent<Scene::GameManager>();
        Engine::GameObject::Create("TouchManager")->AddComponent<Inputs::TouchManager>();
        _care = Engine::GameObject::Create("CareCatProcessor")->AddComponent<Processor::CareCatProcessor>();
        Step();
    }
    // Input state is static and outlives the scene, so it is cleared here; otherwise a button or
    // mouse position left by one test would reach the next.
    void TearDown() override {
        Engine::Input::Reset();
        CharacterTestWorld::TearDown();
    }

    // Gives the player a cat fed `hoursAgo` hours ago with that satiety.
    void GiveCat(int satiety, double hoursAgo = 0.0) {
        // The cat enters through the record parser instead of being set field by field, so the
        // values have to keep the record's form. The feeding time is counted back from now: 48
        // hours become -172800 seconds.
        Engine::JsonValue record = Engine::JsonValue::MakeObject();
        record.Set("cat_serial_index", Engine::JsonValue(int64_t{kSerial}));
        record.Set("generation", Engine::JsonValue(int64_t{1}));
        // Thirteen numbers split by bars, as many as CatGeneType has entries.
        record.Set("genes", Engine::JsonValue("3|1|1|9|0|0|0|0|3|3|2|0|0"));
        record.Set("owner_user_id", Engine::JsonValue("Nabi"));
        record.Set("last_feed_time",
                   Engine::JsonValue(Helper::DateTime::Now().AddSeconds(-hoursAgo * 3600.0).ToString()));
        record.Set("satiety", Engine::JsonValue(int64_t{satiety}));
        // A failed ASSERT leaves only this helper, not the calling test; a test without its cat
        // then stops at its own ASSERT on LoadResource.
        ASSERT_EQ(GameData::CatRecordParser::ParseOwnedCat(*GameData::PlayerManager::Instance(), record),
                  kSerial);
    }

    // A press and release of the mouse at a screen point, one frame each.
    void Click(Engine::Vector2 at, Engine::Vector2 releaseAt) {
        // The position is set before the button in both halves, so the press frame already sees
        // the start point and the release frame the end point. The distance between the two
        // decides whether it counts as a tap.
        Engine::Input::SetMousePosition(at);
        Engine::Input::SetMouseButton(0, true);
        Step();
        Engine::Input::SetMousePosition(releaseAt);
        Engine::Input::SetMouseButton(0, false);
        Step();
    }
    // Where a bone's collider shows on the screen.
    Engine::Vector2 ScreenPointOf(const std::string& bone) const {
        Engine::GameObject* b = _controller->characterModel()->FindBoneTransform(bone);
        const auto* collider = b->GetComponent<Engine::CapsuleCollider>();
        // The collider's centre is relative to its bone, so it goes from bone to world space and
        // then to the screen, where the depth is dropped. The model must be loaded first, since
        // the bone and collider are dereferenced directly.
        const Engine::Vector3 p =
            _camera->WorldToScreenPoint(b->transform().TransformPoint(collider->center()));
        return {p.x, p.y};
    }
    // Looked up afresh on each call, because the model with its sprite animator exists only after
    // a successful LoadResource.
    Engine::Animator* Animator() const {
        return _controller->characterModel()->model()->GetComponent<Components::SpriteAnimator>()->animator();
    }

    // Set anew in SetUp for each test; the fixture never deletes these objects itself.
    Engine::Camera* _camera = nullptr;
    Engine::GameObject* _cat = nullptr;
    MainCatController* _controller = nullptr;
    Processor::CareCatProcessor* _care = nullptr;
};

TEST_F(MainCatControllerTest, LoadBuildsTheCatWithItsAnimatorCollidersAndScale) {
    GiveCat(20);
    ASSERT_TRUE(_controller->LoadResource(kSerial));
    Components::CharacterModel* model = _controller->characterModel();
    ASSERT_NE(model->model(), nullptr);
    // Taps are decided by hitting these colliders, so a bone without one could not react.
    EXPECT_NE(model->FindBoneTransform("Bip01 Head")->GetComponent<Engine::CapsuleCollider>(), nullptr);
    EXPECT_NE(model->FindBoneTransform("Bip01 Spine1")->GetComponent<Engine::CapsuleCollider>(), nullptr);
    EXPECT_NEAR(model->model()->transform().localScale().x, 4.5f, 1e-5f);
    EXPECT_TRUE(Animator()->GetBool("Sit")) << "a fed cat sits";
    EXPECT_FALSE(_controller->Sick());
    EXPECT_FALSE(_controller->LoadResource(kSerial + 1)) << "a cat the player does not own";
}

// A tap on the head goes through the touch manager, the game manager's ray and the head collider
// to a head reaction, which ends in "Sit" after its time.
TEST_F(MainCatControllerTest, TapOnTheHeadPlaysAHeadReactionThenSits) {
    GiveCat(20);
    ASSERT_TRUE(_controller->LoadResource(kSerial));
    Step();
    Utils::Well512::Seed(std::array<uint32_t, 16>{});  // all-zero state: the first draw is 0
    const Engine::Vector2 head = ScreenPointOf("Bip01 Head");
    // The release is 5 pixels from the press (3 across, 4 down), which still counts as a tap; the
    // test with 10 pixels shows the other side of the limit.
    Click(head, head + Engine::Vector2(3.0f, -4.0f));
    EXPECT_TRUE(_controller->PlayingAnimation());
    // The transition may or may not have run by now, so either the flag or the state already
    // entered is accepted.
    EXPECT_TRUE(Animator()->GetBool("Stroke") || Animator()->currentStateName() == "Stroke");

    // 4.667 s later the reaction is over.
    Step(48);
    EXPECT_FALSE(_controller->PlayingAnimation());
}

TEST_F(MainCatControllerTest, TapOnAPawLiesDownForItsTime) {
    GiveCat(20);
    ASSERT_TRUE(_controller->LoadResource(kSerial));
    Step();
    const Engine::Vector2 paw = ScreenPointOf("Bip01 R Finger0");
    Click(paw, paw);
    ASSERT_TRUE(_controller->PlayingAnimation());
    // Brackets the end of the reaction: it still runs 60 steps after the click and is over after
    // 68. A head reaction is already over after 48.
    Step(60);
    EXPECT_TRUE(_controller->PlayingAnimation()) << "6.667 s: still lying after 6 s";
    Step(8);
    EXPECT_FALSE(_controller->PlayingAnimation());
}

TEST_F(MainCatControllerTest, APressThatMovesTenPixelsIsNoTap) {
    GiveCat(20);
    ASSERT_TRUE(_controller->LoadResource(kSerial));
    Step();
    const Engine::Vector2 head = ScreenPointOf("Bip01 Head");
    // Exactly 10 pixels, so the limit itself belongs to the drag side.
    Click(head, head + Engine::Vector2(10.0f, 0.0f));
    EXPECT_FALSE(_controller->PlayingAnimation());
}

TEST_F(MainCatControllerTest, StarvingCatLiesDownAndIgnoresTouchesAndDrags) {
    GiveCat(1, 48.0);  // two days without food
    ASSERT_TRUE(_controller->LoadResource(kSerial));
    // No Step runs between loading and these checks, so LoadResource itself has to notice the
    // hunger, choose the pose, turn the cat to 335 degrees (-25) and bring up the hungry object.
    EXPECT_TRUE(_controller->Sick());
    EXPECT_EQ(Animator()->currentStateName(), "lie");
    EXPECT_NEAR(_cat->transform().eulerAngles().y, 335.0f, 0.01f);
    EXPECT_NE(Effect::EffectManager::Instance()->hungryObject(), nullptr);
    Step();

    const Engine::Vector2 head = ScreenPointOf("Bip01 Head");
    Click(head, head);
    EXPECT_FALSE(_controller->PlayingAnimation());

    Engine::GameObject* spinner = Engine::GameObject::Create("Spin_Object");
    auto* spin = spinner->AddComponent<Inputs::SpinObject>();
    spin->target = _cat;
    Step();
    // The rotation is compared exactly, without a tolerance, because a refused drag must not write
    // to it at all.
    const Engine::Quaternion before = _cat->transform().localRotation();
    spin->OnDrag(Engine::Vector2(10.0f, 0.0f));
    EXPECT_EQ(_cat->transform().localRotation(), before);
}

TEST_F(MainCatControllerTest, DragTurnsAHealthyCatHalfADegreePerPixel) {
    GiveCat(20);
    ASSERT_TRUE(_controller->LoadResource(kSerial));
    Engine::GameObject* spinner = Engine::GameObject::Create("Spin_Object");
    auto* spin = spinner->AddComponent<Inputs::SpinObject>();
    spin->target = _cat;
    Step();
    spin->OnDrag(Engine::Vector2(10.0f, 0.0f));
    // Angles are read back between 0 and 360, so 10 pixels times -0.5 gives -5, which shows as
    // 355.
    EXPECT_NEAR(_cat->transform().localEulerAngles().y, 355.0f, 0.01f)
        << "10 to the right turns by -5 degrees";
}

TEST_F(MainCatControllerTest, EatingSceneSendsTheFeedRequestAtItsEnd) {
    GiveCat(20);
    ASSERT_TRUE(_controller->LoadResource(kSerial));
    Engine::GameObject* bowl = Engine::GameObject::Create("Bowl");
    bowl->SetActive(true);
    _controller->UpdateEatAnimation();
    EXPECT_TRUE(_controller->Eating());
    EXPECT_EQ(Animator()->currentStateName(), "eat");
    EXPECT_NEAR(_cat->transform().eulerAngles().y, 32.0f, 0.01f);
    // With the two frames of the click, 82 steps pass before the touch is found ignored, and 88
    // before the meal has to be over. The request may appear only in that last stretch.
    Step(80);
    EXPECT_EQ(_care->RequestCatSerialIndex(), 0) << "nothing is sent while the cat eats";
    const Engine::Vector2 head = ScreenPointOf("Bip01 Head");
    Click(head, head);
    EXPECT_FALSE(_controller->PlayingAnimation()) << "touches wait until the meal is over";
    Step(6);
    EXPECT_FALSE(_controller->Eating());
    EXPECT_EQ(_care->RequestCatSerialIndex(), kSerial);
    EXPECT_NEAR(_cat->transform().eulerAngles().y, 0.0f, 0.01f);
}

TEST_F(MainCatControllerTest, FeedingWithoutACatStartsNoMeal) {
    // Neither GiveCat nor LoadResource has run, so there is no model to animate and the call has
    // to return without starting anything.
    _controller->UpdateEatAnimation();
    EXPECT_FALSE(_controller->Eating());
}

}  // namespace
}  // namespace Pawmark::Controller
