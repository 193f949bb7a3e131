/*
 * Drives a small login-like screen through the bot's screen commands and checks both what happens
 * to the widgets and what the driver reports. Each command gives back a step, which is called
 * again with frames in between until its outcome is no longer Running. The fixture's handlers
 * record clicks and submits, so a test can tell a real press from one that was merely reported.
 * Outcomes carry a message as well as a status, and several tests hold the driver to its exact
 * wording.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/widgets/WidgetsTestFixture.h"
#include "tools/bot/BotScreenDriver.h"
#include "widgets/EventDelegate.h"
#include "widgets/UIButton.h"
#include "widgets/UIDragObject.h"
#include "widgets/UIInput.h"
#include "widgets/UILabel.h"
#include "widgets/UIPanel.h"

namespace PawmarkBot {
namespace {

using Engine::GameObject;
using Engine::Vector3;
using Outcome = BotScreenDriver::Outcome;
using Status = BotScreenDriver::Outcome::Status;

// A login-like screen under the fixture's root (one screen pixel is one root unit):
//   Screen/OkButton       a button at (0, -200) reading "확인", counting its clicks
//   Screen/IdInput        an input field at (0, 100) whose submits are kept
//   Screen/Handle         a drawer handle at (0, -500) that drags the Drawer object
class BotScreenDriverTest : public WidgetsTest::WidgetsFixture {
protected:
    // The base fixture has to be set up first, because everything here hangs under its rootObject.
    // The closing frame means that every test starts on a screen that has already been through an
    // update.
    void SetUp() override {
        WidgetsFixture::SetUp();
        screen = GameObject::Create("Screen", rootObject);
        screen->AddComponent<Widgets::UIPanel>()->SetDepth(1);
        okButton = MakeWidget(screen, "OkButton", 200, 80, {0, -200, 0}, 1);
        auto* button = okButton->AddComponent<Widgets::UIButton>();
        Widgets::EventDelegate::Add(button->onClick, Widgets::EventDelegate([this] { ++clicks; }));
        // The text sits on a child object, one depth above the button's own widget. A search by
        // text therefore meets the label first and has to climb to its parent to give the button.
        GameObject* labelObject = GameObject::Create("Label", okButton);
        auto* label = labelObject->AddComponent<Widgets::UILabel>();
        label->SetText("확인");
        label->SetDepth(2);

        GameObject* field = MakeWidget(screen, "IdInput", 400, 60, {0, 100, 0}, 1);
        input = field->AddComponent<Widgets::UIInput>();
        Widgets::EventDelegate::Add(input->onSubmit,
                                    Widgets::EventDelegate([this] { submits.push_back(input->value()); }));

        // The handle is a child of the object it drags, so it travels along with the drawer.
        // Movement is limited to y, and the drawer starts at the root's origin while the handle
        // sits 500 units below it.
        drawer = GameObject::Create("Drawer", screen);
        GameObject* handle = MakeWidget(drawer, "Handle", 300, 60, {0, -500, 0}, 1);
        auto* drag = handle->AddComponent<Widgets::UIDragObject>();
        drag->SetTarget(drawer);
        drag->SetDragMovement({0, 1, 0});
        Frames(1);
    }

    // Plays a step as the runner does: once now, then once a frame until it ends.
    static Outcome Play(BotScreenDriver::Step step, int maxFrames = 120) {
        Outcome outcome = step();
        // The frame comes before the repeated call, so a step sees the effect of its previous
        // input. With maxFrames at 5 a step is called at most six times. One that has not ended by
        // then is returned as Running with its latest message, not turned into a failure.
        for (int frame = 0; outcome.status == Status::Running && frame < maxFrames; ++frame) {
            Frames(1);
            outcome = step();
        }
        return outcome;
    }

    // A dimmed popup over the whole screen, as modal popups are.
    GameObject* CoverWithPopup() {
        GameObject* popup = GameObject::Create("Popup", rootObject);
        // Depth 50 puts the popup's panel above the screen's panel at depth 1, whatever the depths
        // of the widgets inside them. The dim widget is made a raycast target so that touches stop
        // at it.
        popup->AddComponent<Widgets::UIPanel>()->SetDepth(50);
        GameObject* dim = MakeWidget(popup, "Dim", 2000, 3000, {}, 0);
        dim->GetComponent<Widgets::UIWidget>()->SetRaycastTarget(true);
        Frames(1);
        return popup;
    }

    BotScreenDriver driver;
    GameObject* screen = nullptr;
    GameObject* okButton = nullptr;
    GameObject* drawer = nullptr;
    Widgets::UIInput* input = nullptr;
    int clicks = 0;
    std::vector<std::string> submits;
};

TEST_F(BotScreenDriverTest, TargetsAreFoundByTheEndOfTheirPathOrByTheTextTheyShow) {
    struct Case {
        std::string target;
        GameObject* expected;
    };
    // A plain path matches from its end, a leading slash ties it to a scene root, and "text:"
    // looks for shown text, below the named objects if a path comes before it. "Drawer/text:확인"
    // finds nothing because the label lies under OkButton, which is the drawer's sibling.
    const std::vector<Case> cases = {
        {"OkButton", okButton},
        {"Screen/OkButton", okButton},
        {"/UI Root/Screen/OkButton", okButton},
        {"text:확인", okButton},        // the label's button, not the label
        {"/Screen/OkButton", nullptr},  // anchored: Screen is no scene root
        {"Other/OkButton", nullptr},
        {"text:취소", nullptr},
        {"Screen/text:확인", okButton},  // a label under the named objects only
        {"Drawer/text:확인", nullptr},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(BotScreenDriver::Find(c.target, why), c.expected) << c.target;
        if (!c.expected) {
            EXPECT_NE(why.find(c.target), std::string::npos) << "the reason names the target: " << why;
        }
    }
    okButton->SetActive(false);
    std::string why;
    EXPECT_EQ(BotScreenDriver::Find("OkButton", why), nullptr)
        << "inactive objects are not there for a player";
}

TEST_F(BotScreenDriverTest, OfTwoMatchesTheOneATouchReachesIsTaken) {
    // A second "OkButton" in a popup that covers the screen: the popup's is the one a player can press.
    GameObject* popup = CoverWithPopup();
    // Depth 5 lifts this button above the dim widget at depth 0 in the same panel. The screen's
    // own OkButton stays active but lies under the dim.
    GameObject* popupOk = MakeWidget(popup, "OkButton", 200, 80, {0, 300, 0}, 5);
    popupOk->AddComponent<Widgets::UIButton>();
    Frames(1);
    std::string why;
    EXPECT_EQ(BotScreenDriver::Find("OkButton", why), popupOk);
    // A path that fits one object alone still finds it while it is covered. Refusing the touch is
    // left to Tap, as the next test shows.
    EXPECT_EQ(BotScreenDriver::Find("Screen/OkButton", why), okButton);
}

TEST_F(BotScreenDriverTest, ATapClicksTheButtonUnlessSomethingCoversIt) {
    EXPECT_EQ(Play(driver.Tap("text:확인")).status, Status::Done);
    EXPECT_EQ(clicks, 1);

    GameObject* popup = CoverWithPopup();
    // The full path is needed to aim at the button behind the popup. The command fails without
    // pressing anything, so the click count stays at 1.
    const Outcome covered = Play(driver.Tap("Screen/OkButton"));
    EXPECT_EQ(covered.status, Status::Failed);
    EXPECT_NE(covered.message.find("covered"), std::string::npos) << covered.message;
    EXPECT_NE(covered.message.find("UI Root/Popup/Dim"), std::string::npos)
        << "names what covers it: " << covered.message;
    EXPECT_EQ(clicks, 1) << "a covered button is never pressed behind the player's back";

    // A popup that covers only the button's upper half leaves the lower half to touch.
    GameObject::Destroy(popup);
    Frames(1);
    GameObject* strip = GameObject::Create("Strip", rootObject);
    strip->AddComponent<Widgets::UIPanel>()->SetDepth(50);
    // The button is 80 high around y -200, so it spans -240 to -160. The bar is 40 high around
    // -180 and covers -200 to -160, which includes the button's centre line at its edge. The tap
    // has to find a point in the free lower half.
    MakeWidget(strip, "Bar", 720, 40, {0, -180, 0}, 0)
        ->GetComponent<Widgets::UIWidget>()
        ->SetRaycastTarget(true);
    Frames(1);
    EXPECT_EQ(Play(driver.Tap("OkButton")).status, Status::Done);
    EXPECT_EQ(clicks, 2);
}

TEST_F(BotScreenDriverTest, AHoldKeepsThePressDownForItsGameTimeThenReleasesOnTheButton) {
    auto* button = okButton->GetComponent<Widgets::UIButton>();
    // The step is called by hand because the test must look at the button halfway through. Half a
    // second is 30 frames, so the check after 20 frames falls inside the hold and the one after 40
    // falls past it.
    BotScreenDriver::Step hold = driver.Hold("OkButton", 0.5);
    ASSERT_EQ(hold().status, Status::Running);
    Frames(20);  // a third of a second at 60 frames a second
    EXPECT_EQ(hold().status, Status::Running);
    EXPECT_EQ(button->state(), Widgets::ButtonState::Pressed) << "still held down";
    EXPECT_EQ(clicks, 0);
    Frames(20);
    EXPECT_EQ(hold().status, Status::Done);
    // The click is counted once the frame after the release has run, so checking straight after
    // Done would be too early.
    Frames(1);
    EXPECT_EQ(clicks, 1) << "the release on the button is its click";
}

TEST_F(BotScreenDriverTest, TypedTextReachesTheFieldAndReturnSubmitsIt) {
    EXPECT_EQ(Play(driver.Type("IdInput", "tour1")).status, Status::Done);
    EXPECT_EQ(input->value(), "tour1");
    EXPECT_TRUE(submits.empty());
    // The key command names no field: Return goes to the one that Type left ready for input.
    // Typing alone submits nothing.
    EXPECT_EQ(Play(driver.Key("return")).status, Status::Done);
    EXPECT_EQ(submits, std::vector<std::string>{"tour1"});

    // A key name the driver does not accept is Invalid, while a real object that cannot take text
    // is Failed. The two statuses keep a bad command apart from a screen in the wrong state.
    EXPECT_EQ(Play(driver.Key("f1")).status, Status::Invalid);
    const Outcome notAField = Play(driver.Type("OkButton", "x"));
    EXPECT_EQ(notAField.status, Status::Failed);
    EXPECT_NE(notAField.message.find("no input field"), std::string::npos) << notAField.message;
}

TEST_F(BotScreenDriverTest, ADragMovesWhatTheWidgetDragsByTheScreenDelta) {
    const float before = drawer->transform().localPosition().y;
    EXPECT_EQ(Play(driver.Drag("Handle", 0, 300, 10)).status, Status::Done);
    // The tolerance of 25 leaves room for the part of the movement that is used up before the drag
    // threshold is passed.
    EXPECT_NEAR(drawer->transform().localPosition().y - before, 300.0f, 25.0f)
        << "past the drag threshold the target follows the finger";
    // Moving 300 up from the handle's centre at y -500 ends at -200, the centre of OkButton.
    // Letting go there must not count as a click on it.
    EXPECT_EQ(clicks, 0);
}

TEST_F(BotScreenDriverTest, ChecksSayWhatTheScreenShowsInstead) {
    EXPECT_EQ(Play(driver.ExpectText("OkButton", "확인")).status, Status::Done);
    const Outcome wrongText = Play(driver.ExpectText("OkButton", "취소"));
    EXPECT_EQ(wrongText.status, Status::Failed);
    EXPECT_EQ(wrongText.message, "\"UI Root/Screen/OkButton\" reads \"확인\", not \"취소\"");

    EXPECT_EQ(Play(driver.ExpectShown("OkButton", true)).status, Status::Done);
    // An object that does not exist satisfies a check that it is not shown.
    EXPECT_EQ(Play(driver.ExpectShown("Missing", false)).status, Status::Done);
    // Both widgets are made transparent while their objects stay active. The driver can still find
    // the button, so the failure says "hidden" and not that the target is missing.
    okButton->GetComponent<Widgets::UIWidget>()->SetAlpha(0.0f);
    okButton->FindChild("Label")->GetComponent<Widgets::UIWidget>()->SetAlpha(0.0f);
    const Outcome hidden = Play(driver.ExpectShown("OkButton", true));
    EXPECT_EQ(hidden.status, Status::Failed);
    EXPECT_EQ(hidden.message, "\"UI Root/Screen/OkButton\" is hidden");

    // A wait ends when the text arrives, and runs into its limit while it does not.
    auto* label = okButton->FindChild("Label")->GetComponent<Widgets::UILabel>();
    label->SetText("로딩");
    // The limit of 5 frames cuts the wait short while the text is still wrong. The label is still
    // fully transparent from the step above, so reading its text does not depend on it being
    // visible.
    const Outcome waiting = Play(driver.WaitText("OkButton/Label", "완료"), 5);
    EXPECT_EQ(waiting.status, Status::Running);
    EXPECT_EQ(waiting.message, "\"UI Root/Screen/OkButton/Label\" reads \"로딩\", not \"완료\"")
        << "what a timeout reports";
    label->SetText("완료");
    EXPECT_EQ(Play(driver.WaitText("OkButton/Label", "완료"), 5).status, Status::Done);
}

TEST_F(BotScreenDriverTest, AScreenshotWithoutARendererIsRefusedWithTheReason) {
    // The fixture sets up no renderer, so the request is Invalid from the start and the message
    // says what is needed.
    const Outcome shot = Play(driver.Screenshot("shot.png"));
    EXPECT_EQ(shot.status, Status::Invalid);
    EXPECT_NE(shot.message.find("headless GL"), std::string::npos) << shot.message;
}

}  // namespace
}  // namespace PawmarkBot
