/*
 * Checks which texts the network error popup shows for each error code and what its OK button then
 * does. Each test opens the popup through InterfaceManager, reads its labels by their paths in the
 * template, and compares them with the language table or with fixed texts. Pressing OK has three
 * outcomes: a return to the title scene, just closing the popup, or ending the game. Those tests
 * hold the popup in a Ref, which turns false once the object has been destroyed by a later frame.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "game/interface/InterfaceManager.h"
#include "game/interface/NetworkErrorPopup.h"
#include "game/language/LanguageManager.h"
#include "tests/game/interface/InterfaceTestWorld.h"
#include "widgets/UIButton.h"
#include "widgets/UILabel.h"

namespace Pawmark::Interface {
namespace {

using Engine::GameObject;
using Engine::Ref;
using Language::LanguageManager;

class NetworkErrorPopupTest : public Testing::InterfaceTestWorld {
protected:
    struct Texts {
        std::string title, message, subMessage;
    };

    // The path must lead to a child with a UILabel, since neither lookup is checked for null.
    static std::string Text(GameObject* popup, std::string_view path) {
        return popup->FindChild(path)->GetComponent<Widgets::UILabel>()->text();
    }
    static Texts Shown(GameObject* popup) {
        return {Text(popup, "Window/Title"), Text(popup, "Window/Message"), Text(popup, "Window/SubMessage")};
    }
    // Looks the key up in the language in force at the time of the call.
    static std::string Language(int32_t key) { return LanguageManager::Instance()->GetLanguageString(key); }

    // Opens the popup for a code and clicks its OK button.
    GameObject* ShowAndPressOk(int32_t code) {
        InterfaceManager* manager = InterfaceManager::Instance();
        manager->ShowNetworkErrorPopup(code);
        GameObject* popup = manager->NetworkErrorPopupObject();
        EXPECT_NE(popup, nullptr);
        if (!popup) return nullptr;
        // One frame passes between opening and clicking, so the popup's components have started by
        // the time the button is used.
        Step();
        GameObject* okButton = popup->FindChild("Window/OkButton");
        auto* button = okButton ? okButton->GetComponent<Widgets::UIButton>() : nullptr;
        EXPECT_NE(button, nullptr);
        // Calls the button's handler directly, with no pointer input involved.
        if (button) button->OnPointerClick();
        return popup;
    }
};

TEST_F(NetworkErrorPopupTest, EachKnownCodeShowsItsLanguageTexts) {
    struct Case {
        int32_t code;
        int32_t title, message, subMessage;  // subMessage 0: empty text
    };
    // Example: code 4 must show text 1319 between title 5033 and sub-message 5035. Codes 1 to 21
    // and 25 differ in the message alone, while -1, 22, 23 and 24 have a sub-message of their own
    // or none.
    const std::vector<Case> cases = {
        {-1, 5033, 5061, 5062}, {1, 5033, 5020, 5035},  {2, 5033, 5020, 5035},  {3, 5033, 5013, 5035},
        {4, 5033, 1319, 5035},  {5, 5033, 5011, 5035},  {6, 5033, 5020, 5035},  {7, 5033, 5020, 5035},
        {8, 5033, 5021, 5035},  {9, 5033, 5022, 5035},  {10, 5033, 5023, 5035}, {11, 5033, 5024, 5035},
        {12, 5033, 5025, 5035}, {13, 5033, 5026, 5035}, {14, 5033, 5027, 5035}, {15, 5033, 5028, 5035},
        {16, 5033, 5012, 5035}, {17, 5033, 5029, 5035}, {18, 5033, 5030, 5035}, {19, 5033, 5031, 5035},
        {20, 5033, 5032, 5035}, {21, 5033, 5045, 5035}, {22, 5036, 5037, 0},    {23, 5038, 5039, 5040},
        {24, 5041, 5042, 5043}, {25, 5033, 5020, 5035},
    };
    InterfaceManager* manager = InterfaceManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE("error code " + std::to_string(c.code));
        // The popup of the previous row is not closed first, so a second call must still end up
        // with the texts of the newest code.
        manager->ShowNetworkErrorPopup(c.code);
        GameObject* popup = manager->NetworkErrorPopupObject();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetComponent<NetworkErrorPopup>()->ErrorCode(), c.code);
        const Texts shown = Shown(popup);
        EXPECT_EQ(shown.title, Language(c.title));
        EXPECT_EQ(shown.message, Language(c.message));
        // Code 22 comes right after 21, which shows text 5035, so a sub-message left standing
        // would be caught here.
        EXPECT_EQ(shown.subMessage, c.subMessage ? Language(c.subMessage) : "");
        // Unknown keys give the empty text, so a key missing from the table would pass the
        // comparisons above with both sides empty.
        EXPECT_FALSE(shown.title.empty());
        EXPECT_FALSE(shown.message.empty());
    }
}

TEST_F(NetworkErrorPopupTest, OpeningPlaysTheErrorSound) {
    Sound::SoundManager* sound = Sound::SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    // Without this check a missing clip would be null, and the loop below could match a source
    // that has no clip.
    ASSERT_NE(sound->GetSFXClip("ef_0903.mp3"), nullptr);
    InterfaceManager::Instance()->ShowNetworkErrorPopup(15);
    bool playing = false;
    // Any channel counts, because the test does not depend on which one the manager picks.
    for (int32_t channel = 0; channel < sound->audioSFXPollCount(); ++channel) {
        Engine::AudioSource* source = sound->SFXAudioSource(channel);
        if (source && source->isPlaying() && source->clip() == sound->GetSFXClip("ef_0903.mp3"))
            playing = true;
    }
    EXPECT_TRUE(playing);
}

TEST_F(NetworkErrorPopupTest, UnknownCodesKeepTheTemplateTexts) {
    InterfaceManager* manager = InterfaceManager::Instance();
    // These lie around the known codes: -2 just below -1, 0 in the gap between -1 and 1, 26 just
    // above 25, and 999 far outside.
    for (int32_t code : {0, 26, 999, -2}) {
        SCOPED_TRACE("error code " + std::to_string(code));
        manager->ShowNetworkErrorPopup(code);
        const Texts shown = Shown(manager->NetworkErrorPopupObject());
        EXPECT_EQ(shown.title, "Error");
        EXPECT_EQ(shown.message, "Something went wrong.");
        EXPECT_EQ(shown.subMessage, "Tap OK to return to the title screen.");
    }
}

TEST_F(NetworkErrorPopupTest, TextsFollowTheChosenLanguage) {
    LanguageManager::Instance()->SetPrefLanguage(LanguageManager::LanguageType::KR);
    InterfaceManager::Instance()->ShowNetworkErrorPopup(24);
    const Texts shown = Shown(InterfaceManager::Instance()->NetworkErrorPopupObject());
    // Compared with literal Korean texts, because a lookup through the same manager would agree
    // with the popup even in the wrong language.
    EXPECT_EQ(shown.title, "서버 점검");
    EXPECT_EQ(shown.message, "지금은 서버 점검 중입니다.");
}

TEST_F(NetworkErrorPopupTest, LabelsMissingFromTheTemplateAreSkipped) {
    // Replaces the template in the private resource root before this test first opens the popup.
    // Only _messageUL is bound, so the popup has no title or sub-message label to write to.
    std::ofstream(_dir / "res/Prefabs/Interface/Popup/NetworkErrorPopup.prefab.json")
        << R"({"name": "NetworkErrorPopup", "components": [{"type": "NetworkErrorPopup", "fields": {"_messageUL": "Message"}}],
               "children": [{"name": "Message", "components": [{"type": "UILabel"}]}]})";
    InterfaceManager::Instance()->ShowNetworkErrorPopup(13);
    GameObject* popup = InterfaceManager::Instance()->NetworkErrorPopupObject();
    ASSERT_NE(popup, nullptr);
    // The label sits directly under the popup here, hence no "Window/" in the path.
    EXPECT_EQ(Text(popup, "Message"), Language(5026));
}

TEST_F(NetworkErrorPopupTest, OkAfterAServerErrorClearsTheSpinnerKeysAndReturnsToTheTitle) {
    // 0 is a code without texts of its own, yet OK must treat it like the known server error 12.
    for (int32_t code : {0, 12}) {
        SCOPED_TRACE("error code " + std::to_string(code));
        ASSERT_TRUE(Engine::SceneManager::LoadScene("TitleScene"));
        // Renaming the loaded marker tells the two loads apart: a "TitleMarker" found later can
        // only come from a new load of the scene.
        GameObject::Find("TitleMarker")->SetName("OldMarker");
        InterfaceManager* manager = InterfaceManager::Instance();
        manager->ShowSpinner(10);
        Ref<GameObject> popup = ShowAndPressOk(code);
        EXPECT_EQ(manager->NetworkErrorPopupObject(), nullptr);
        // Checked before any further frame, so the click itself must have cleared key 10.
        EXPECT_TRUE(manager->SpinnerKeySet().empty());
        EXPECT_TRUE(Engine::Application::isRunning());
        // The title scene is loaded afresh in the background.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!GameObject::Find("TitleMarker") && std::chrono::steady_clock::now() < deadline) Step();
        EXPECT_NE(GameObject::Find("TitleMarker"), nullptr);
        // The first scene's objects must be gone, which shows that the new load replaced them and
        // did not add to them.
        EXPECT_EQ(GameObject::Find("OldMarker"), nullptr);
        EXPECT_FALSE(popup);
    }
}

TEST_F(NetworkErrorPopupTest, OkAfterATimeOutOrAPurchaseErrorOnlyClosesThePopup) {
    for (int32_t code : {-1, 22}) {
        SCOPED_TRACE("error code " + std::to_string(code));
        InterfaceManager* manager = InterfaceManager::Instance();
        manager->ShowSpinner(18);
        GameObject* marker = GameObject::Create("StayMarker");
        Ref<GameObject> popup = ShowAndPressOk(code);
        // Several frames give an unwanted scene change time to show itself.
        Step(5);
        EXPECT_FALSE(popup);
        EXPECT_EQ(manager->NetworkErrorPopupObject(), nullptr);
        // Unlike after a server error, the spinner key set before the popup must survive the
        // click.
        EXPECT_EQ(manager->SpinnerKeySet(), (std::set<int32_t>{18}));
        EXPECT_EQ(GameObject::Find("StayMarker"), marker) << "the player stays in the scene";
        EXPECT_TRUE(Engine::Application::isRunning());
        // Marker and spinner key are removed so that the second code starts from the same state as
        // the first.
        GameObject::Destroy(marker);
        manager->ClearSpinnerKeySet();
        Step();
    }
}

TEST_F(NetworkErrorPopupTest, OkAfterAnUpdateOrMaintenanceNoticeEndsTheGame) {
    for (int32_t code : {23, 24}) {
        SCOPED_TRACE("error code " + std::to_string(code));
        // The first round ends the game. Without this line the second round would find it already
        // stopped, and the check after the click would prove nothing.
        Engine::Application::SetRunning(true);
        // Fetched while the game still runs, so the checks after the click need no call to
        // Instance().
        Ref<InterfaceManager> manager = InterfaceManager::Instance();
        Ref<GameObject> popup = ShowAndPressOk(code);
        EXPECT_FALSE(Engine::Application::isRunning());
        ASSERT_TRUE(manager);
        EXPECT_EQ(manager->NetworkErrorPopupObject(), nullptr);
        // Frames can still be stepped after the game has ended, and this one completes the popup's
        // destruction.
        Step();
        EXPECT_FALSE(popup);
    }
}

}  // namespace
}  // namespace Pawmark::Interface
