/*
 * Drives the interface controls the way a user does and checks what comes out of their events.
 * Each test builds objects under the fixture's rootObject, then injects taps, keys or text, or
 * lets time pass with Frames, and reads the result from the controls or from a Recorder component.
 * EventDelegate joins the two sides: a control holds a list of delegates, and running it calls a
 * method by name, or a lambda. Injected taps are checked straight away, while typed text and
 * tweens need a frame to be taken up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/NullPlatform.h"
#include "engine/core/Template.h"
#include "tests/widgets/WidgetsTestFixture.h"
#include "widgets/EventDelegate.h"
#include "widgets/TweenAlpha.h"
#include "widgets/UIBroadcast.h"
#include "widgets/UIButton.h"
#include "widgets/UIInput.h"
#include "widgets/UILabel.h"
#include "widgets/UIPanel.h"
#include "widgets/UISprite.h"
#include "widgets/UIToggle.h"
#include "widgets/UITools.h"

namespace WidgetsTest {
namespace {

using Engine::GameObject;
using Widgets::EventDelegate;
using Widgets::UICamera;

class UIControlsTest : public WidgetsFixture {};

// Layer 3 and position 40, 40 differ on purpose from what AddChild leaves behind, so the test can
// tell that both were replaced. The Recorder sits on the popup's root, not on the button, so both
// onClick entries have to find their way up to it: the first names only a method, the second gives
// "." and a component.
constexpr const char* kPopupTemplate = R"({
  "name": "NoticePopup",
  "layer": 3,
  "transform": {"position": [40, 40, 0]},
  "components": [{"type": "Recorder"}, {"type": "UIPanel", "fields": {"depth": 20}}],
  "children": [
    {"name": "Title", "components": [
      {"type": "UILabel", "fields": {"text": "고양이 상점", "fontSize": 30, "color": [1, 0, 0, 1],
                                     "effectStyle": 2, "effectColor": [0, 0, 1], "overflowMethod": 2}}]},
    {"name": "OkButton", "transform": {"position": [0, -100, 0]}, "components": [
      {"type": "UISprite", "fields": {"width": 200, "height": 80, "depth": 3,
                                      "atlas": "Atlases/Common", "spriteName": "Btn_OK"}},
      {"type": "UIButton", "fields": {"onClick": [
        {"method": "ButtonClickCallback"},
        {"target": ".", "component": "Recorder", "method": "SetAmount", "argument": 7}]}}]}
  ]
})";

TEST_F(UIControlsTest, ATemplateBindsItsButtonToAMethodOfTheScreen) {
    WriteResource("Prefabs/Test/NoticePopup.prefab.json", kPopupTemplate);
    rootObject->SetLayer(5);
    GameObject* popup = Widgets::UITools::AddChild(rootObject, "Prefabs/Test/NoticePopup");
    ASSERT_NE(popup, nullptr);
    // Placed as a child: the root's layer all the way down, position reset.
    EXPECT_EQ(popup->parent(), rootObject);
    // The root was given layer 5 before the popup was added, so a 3 here would be the template's
    // own value left in place.
    EXPECT_EQ(popup->layer(), 5);
    EXPECT_EQ(popup->FindChild("OkButton")->layer(), 5);
    // With the popup at the origin the button's centre is at 0, -100, which is where the taps
    // below land.
    EXPECT_EQ(popup->transform().localPosition(), Engine::Vector3(0, 0, 0));

    auto* title = popup->FindChild("Title")->GetComponent<Widgets::UILabel>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "고양이 상점");
    EXPECT_EQ(title->fontSize(), 30);
    EXPECT_EQ(title->color(), Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(title->effectStyle(), Widgets::LabelEffect::Outline);
    // The template lists three numbers for this colour; the alpha it leaves out reads as 1.
    EXPECT_EQ(title->effectColor(), Engine::Color(0, 0, 1, 1));
    auto* ok = popup->FindChild("OkButton")->GetComponent<Widgets::UISprite>();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->spriteName(), "Btn_OK");
    EXPECT_EQ(ok->atlas(), "Atlases/Common");

    UICamera::InjectTap(At(0, -100));
    auto* recorder = popup->GetComponent<Recorder>();
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->clicks, 1);
    // One tap runs both entries in the list, and the 7 is the argument written in the template,
    // not a value from the click.
    EXPECT_EQ(recorder->amounts, (std::vector<int>{7}));

    // A disabled button runs nothing and shows its disabled colour.
    auto* button = popup->FindChild("OkButton")->GetComponent<Widgets::UIButton>();
    button->SetIsEnabled(false);
    UICamera::InjectTap(At(0, -100));
    EXPECT_EQ(recorder->clicks, 1);
    EXPECT_EQ(ok->color(), button->disabledColor());
    button->SetIsEnabled(true);
    // The colour comes back with the call itself; no frame is run in between.
    EXPECT_EQ(ok->color(), Engine::Color::white());

    // Pressed, a half-transparent button takes the pressed tint and keeps its transparency.
    ok->SetColor({1, 1, 1, 0.5f});
    // Release returns the sprite to the button's default colour, so that has to be set along with
    // the sprite's own for the 0.5 alpha to survive.
    button->SetDefaultColor({1, 1, 1, 0.5f});
    UICamera::InjectPress(At(0, -100));
    EXPECT_FLOAT_EQ(ok->color().r, button->pressedColor().r);
    EXPECT_FLOAT_EQ(ok->color().a, 0.5f);
    UICamera::InjectRelease(At(0, -100));
    EXPECT_EQ(ok->color(), Engine::Color(1, 1, 1, 0.5f));
}

TEST_F(UIControlsTest, ADelegateToAnUnknownMethodOrAGoneTargetDoesNothing) {
    GameObject* object = Engine::GameObject::Create("Screen", rootObject);
    auto* recorder = object->AddComponent<Recorder>();
    std::vector<EventDelegate> list;
    EventDelegate::Add(list, EventDelegate(recorder, "ButtonClickCallback"));
    EventDelegate::Add(list, EventDelegate(recorder, "ButtonClickCallback"));  // listed once
    EventDelegate::Add(list, EventDelegate(recorder, "NoSuchMethod"));
    // Three adds leave two entries. The unknown method name is accepted into the list and only
    // comes to nothing when it is run.
    EXPECT_EQ(list.size(), 2u);
    EventDelegate::Execute(list);
    // Had the duplicate been stored, this would be 2.
    EXPECT_EQ(recorder->clicks, 1);
    // The event's value goes to methods that take one; a method without parameter is called bare.
    EventDelegate::Execute(
        {EventDelegate(recorder, "OnToggleValueChanged"), EventDelegate(recorder, "ButtonClickCallback")},
        true);
    EXPECT_EQ(recorder->toggles, (std::vector<bool>{true}));
    EXPECT_EQ(recorder->clicks, 2);
    // Removal goes by target and method name. It leaves the callback as the single entry, which
    // list[0] refers to below.
    EXPECT_TRUE(EventDelegate::Remove(list, recorder, "NoSuchMethod"));

    Engine::GameObject::Destroy(object);
    Frames(1);
    // The delegate outlives its target and has to notice that by itself. The recorder pointer must
    // not be used from here on.
    EXPECT_FALSE(list[0].isValid());
    EXPECT_FALSE(list[0].Execute());

    // A template delegate without a method is refused and logged; the rest of the object is built.
    WriteResource("Prefabs/Test/Broken.prefab.json", R"({"components": [{"type": "UIWidget"},
        {"type": "UIButton", "fields": {"onClick": [{"target": "."}]}}]})");
    GameObject* broken = Engine::Instantiate("Prefabs/Test/Broken", rootObject);
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->GetComponent<Widgets::UIButton>()->onClick.empty());
    EXPECT_FALSE(errors.empty());
}

TEST_F(UIControlsTest, InputReportsChangesAndSubmits) {
    // Kept in a local pointer as well, so the test can ask whether the on-screen text input is
    // open.
    auto platform = std::make_shared<Engine::NullPlatform>();
    Engine::Application::SetPlatform(platform);
    GameObject* screen = Engine::GameObject::Create("Screen", rootObject);
    auto* recorder = screen->AddComponent<Recorder>();
    GameObject* field = MakeWidget(rootObject, "SearchInput", 300, 60);
    auto* input = field->AddComponent<Widgets::UIInput>();
    auto* label = Engine::GameObject::Create("Label", field)->AddComponent<Widgets::UILabel>();
    input->SetLabel(label);
    input->SetDefaultText("검색");
    input->SetCharacterLimit(4);
    EventDelegate::Add(input->onChange, EventDelegate(recorder, "OnTextChanged"));
    EventDelegate::Add(input->onSubmit, EventDelegate(recorder, "OnTextSubmit"));
    Frames(1);
    EXPECT_EQ(label->text(), "검색");

    // Typing goes to the field only while it is selected.
    Engine::Input::AddInputString("x");
    // This frame uses up the "x" while nothing is selected; it must not turn up in the field
    // later.
    Frames(1);
    EXPECT_TRUE(recorder->changes.empty());
    UICamera::InjectTap(At(0, 0));
    EXPECT_TRUE(input->isSelected());
    EXPECT_TRUE(platform->textInputActive());
    // Selecting the field takes the default text away although the value is still empty.
    EXPECT_EQ(label->text(), "");
    Engine::Input::AddInputString("고양이");
    Frames(1);
    // The limit counts characters, not bytes.
    Engine::Input::AddInputString("abc");
    Frames(1);
    // The three Korean characters take nine bytes but only three of the four places. One place is
    // left, so "abc" is cut to "a" rather than refused as a whole.
    EXPECT_EQ(input->value(), "고양이a");
    Engine::Input::SetKey(Engine::KeyCode::Backspace, true);
    Frames(1);
    // Released before the next frame, so that one press removes one character and Return acts
    // alone.
    Engine::Input::SetKey(Engine::KeyCode::Backspace, false);
    Engine::Input::SetKey(Engine::KeyCode::Return, true);
    Frames(1);
    Engine::Input::SetKey(Engine::KeyCode::Return, false);
    // One change is reported per piece of text, not per character: "고양이" arrives whole, then the
    // "a" that fitted, then the value after Backspace.
    EXPECT_EQ(recorder->changes, (std::vector<std::string>{"고양이", "고양이a", "고양이"}));
    EXPECT_EQ(recorder->submits, (std::vector<std::string>{"고양이"}));
    // Return submits and also ends the selection, which closes the text input.
    EXPECT_FALSE(input->isSelected());
    EXPECT_FALSE(platform->textInputActive());
    EXPECT_EQ(label->text(), "고양이");

    // Setting the same value again is no change; passwords show stars.
    input->SetValue("고양이");
    EXPECT_EQ(recorder->changes.size(), 3u);
    input->SetInputType(Widgets::InputType::Password);
    // One star per character: three, not nine for the bytes.
    EXPECT_EQ(label->text(), "***");
    // Tapping elsewhere lets go of the field.
    UICamera::InjectTap(At(0, 0));
    UICamera::InjectTap(At(300, 500));
    EXPECT_FALSE(input->isSelected());
    EXPECT_FALSE(platform->textInputActive());
    // A selected field that is hidden gives the keyboard back.
    UICamera::InjectTap(At(0, 0));
    EXPECT_TRUE(platform->textInputActive());
    // Hiding the field ends the selection at once, without waiting for a frame.
    field->SetActive(false);
    EXPECT_FALSE(input->isSelected());
    EXPECT_FALSE(platform->textInputActive());
    // The platform is set for the whole application, so it is cleared before the next test runs.
    Engine::Application::SetPlatform(nullptr);
}

TEST_F(UIControlsTest, InputValidationFiltersTypedCharacters) {
    using Widgets::InputValidation;
    using Widgets::UIInput;
    struct Case {
        InputValidation validation;
        const char* typed;
        const char* kept;
    };
    // Integer keeps a minus only at the front, so "-12-3a" loses the second minus and the letter.
    // Float keeps the first point, Username lowers capitals and drops the space, and None still
    // drops the control character. The escape \x01 ends before "!" because that is no hex digit.
    const Case cases[] = {
        {InputValidation::None, "a b\x01!", "a b!"},
        {InputValidation::Integer, "-12-3a", "-123"},
        {InputValidation::Float, "1.2.5", "1.25"},
        {InputValidation::Alphanumeric, "cat_01!", "cat01"},
        {InputValidation::Username, "Tabby99 ", "tabby99"},
    };
    GameObject* field = MakeWidget(rootObject, "Field", 100, 40);
    auto* input = field->AddComponent<UIInput>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // One field serves all cases. It is emptied first because some rules depend on what is
        // already there, such as a leading minus or an earlier point.
        input->SetValue("");
        input->SetValidation(c.validation);
        input->Insert(c.typed);
        EXPECT_EQ(input->value(), c.kept);
    }
}

TEST_F(UIControlsTest, ATogglesChangeEventCarriesItsState) {
    GameObject* screen = Engine::GameObject::Create("Screen", rootObject);
    auto* recorder = screen->AddComponent<Recorder>();
    // A single switch.
    GameObject* switchObject = MakeWidget(rootObject, "Order", 80, 80, {-200, 0, 0});
    auto* order = switchObject->AddComponent<Widgets::UIToggle>();
    auto* tick = Engine::GameObject::Create("Tick", switchObject)->AddComponent<Widgets::UISprite>();
    order->SetActiveSprite(tick);
    EventDelegate::Add(order->onChange, EventDelegate(recorder, "OnToggleValueChanged"));
    Frames(1);
    EXPECT_FLOAT_EQ(tick->alpha(), 0.0f);
    UICamera::InjectTap(At(-200, 0));
    EXPECT_TRUE(order->value());
    EXPECT_FLOAT_EQ(tick->alpha(), 1.0f);
    UICamera::InjectTap(At(-200, 0));
    // Only the two taps are listed: the starting state was not reported in the frame before them.
    EXPECT_EQ(recorder->toggles, (std::vector<bool>{true, false}));

    // A radio group: turning one on turns the other off; the one that is on stays on.
    auto* first = MakeWidget(rootObject, "First", 80, 80, {0, 0, 0})->AddComponent<Widgets::UIToggle>();
    auto* second = MakeWidget(rootObject, "Second", 80, 80, {200, 0, 0})->AddComponent<Widgets::UIToggle>();
    first->SetGroup(1);
    second->SetGroup(1);
    // Turned on before the delegates are added, so this change stays out of the list.
    first->Set(true);
    Frames(1);
    std::vector<std::string> changes;
    for (auto* t : {first, second})
        EventDelegate::Add(t->onChange, EventDelegate([&changes, t](const Engine::MethodArg& arg) {
                               // Each lambda copies its toggle pointer but refers to the shared
                               // list. The dereference relies on the event carrying a bool.
                               changes.push_back(t->name() + (*arg.AsBool() ? " on" : " off"));
                           }));
    UICamera::InjectTap(At(200, 0));
    UICamera::InjectTap(At(200, 0));
    // The first tap reports the toggle going off before the one coming on. The second tap hits a
    // toggle that is already on and adds nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"First off", "Second on"}));
    EXPECT_EQ(Widgets::UIToggle::GetActiveToggle(1), second);
}

TEST_F(UIControlsTest, ABroadcastReachesComponentsUnderEveryRoot) {
    GameObject* otherRootObject = Engine::GameObject::Create("Popup Root");
    // This component is what makes the object a root for broadcasts; "NotInterface" below has none
    // above it and is not reached.
    otherRootObject->AddComponent<Widgets::UIRoot>();
    auto* inMain = MakeWidget(rootObject, "Label", 10, 10)->AddComponent<Recorder>();
    GameObject* deep = MakeWidget(MakeWidget(otherRootObject, "Panel", 10, 10), "Label", 10, 10);
    auto* inOther = deep->AddComponent<Recorder>();
    auto* hidden = MakeWidget(otherRootObject, "Hidden", 10, 10)->AddComponent<Recorder>();
    hidden->gameObject()->SetActive(false);
    auto* outside = Engine::GameObject::Create("NotInterface")->AddComponent<Recorder>();

    // The result counts the components that were called: one under each root, with the inactive
    // one left out.
    EXPECT_EQ(Widgets::UIBroadcast::Broadcast("OnLocalize"), 2);
    EXPECT_EQ(inMain->localized, 1);
    EXPECT_EQ(inOther->localized, 1);
    EXPECT_EQ(hidden->localized, 0);
    EXPECT_EQ(outside->localized, 0);
    EXPECT_EQ(Widgets::UIBroadcast::Broadcast("NoSuchMethod"), 0);
    // A disabled root is left out.
    otherRootObject->GetComponent<Widgets::UIRoot>()->SetEnabled(false);
    Widgets::UIBroadcast::Broadcast("OnLocalize");
    EXPECT_EQ(inMain->localized, 2);
    // Still 1 although its objects are active: switching off the root component alone is enough.
    EXPECT_EQ(inOther->localized, 1);
}

TEST_F(UIControlsTest, AnAlphaTweenFadesAndReportsItsEnd) {
    GameObject* object = MakeWidget(rootObject, "Dim", 100, 100);
    auto* widget = object->GetComponent<Widgets::UIWidget>();
    int finished = 0;
    // Fades over 1 second to alpha 0, starting from the widget's present alpha of 1.
    auto* tween = Widgets::TweenAlpha::Begin(object, 1.0f, 0.0f);
    EventDelegate::Add(tween->onFinished, EventDelegate([&] { ++finished; }));
    Frames(5, 0.1f);
    EXPECT_NEAR(widget->alpha(), 0.5f, 0.01f);
    // Brings the total to 1.1 s, a frame past the end, so the result does not hang on how the 0.1
    // steps add up. The extra frame must not report the end twice.
    Frames(6, 0.1f);
    EXPECT_FLOAT_EQ(widget->alpha(), 0.0f);
    EXPECT_FALSE(tween->enabled());
    EXPECT_EQ(finished, 1);

    // Back and forth, with a delay first; a panel's alpha when there is no widget.
    GameObject* panelObject = Engine::GameObject::Create("Panel", rootObject);
    auto* panel = panelObject->AddComponent<Widgets::UIPanel>();
    auto* pulse = panelObject->AddComponent<Widgets::TweenAlpha>();
    pulse->SetFrom(1.0f);
    pulse->SetTo(0.0f);
    pulse->SetDelay(0.5f);
    pulse->SetStyle(Widgets::TweenStyle::PingPong);
    // Comes after the settings so that the run, delay included, starts from them.
    pulse->ResetToBeginning();
    Frames(5, 0.1f);
    // These five frames are used up by the 0.5 s delay.
    EXPECT_FLOAT_EQ(panel->alpha(), 1.0f);
    Frames(15, 0.1f);  // 1.5 s of play: down to 0 and half way back up
    EXPECT_NEAR(panel->alpha(), 0.5f, 0.02f);
    // The fade reaches the widgets inside.
    auto* child = MakeWidget(panelObject, "Child", 10, 10)->GetComponent<Widgets::UIWidget>();
    // The child's own alpha is 1, so its final alpha equals the panel's. It is right without
    // another frame.
    EXPECT_NEAR(child->finalAlpha(), panel->alpha(), 1e-6f);
}

}  // namespace
}  // namespace WidgetsTest
