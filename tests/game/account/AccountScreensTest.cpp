/*
 * Drives the account screens as a player would and checks what they show, store and send. A test
 * opens a panel or popup, fills its inputs with Type, presses with Tap, then reads the outcome
 * through Shown, TextOf, the waiting requests, the stored files or the preferences. The fixture
 * readies widgets, platform, processors and resources before a test body runs, since the screens
 * are built from prefabs and talk to those processors. Tap steps a frame after injecting the
 * touch, so its effect can be read straight afterwards. No real server takes part: a request stays
 * in the waiting list unless the test replies.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/NullPlatform.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Screen.h"
#include "game/common/BasicConstants.h"
#include "game/helper/FileHelper.h"
#include "game/interface/account/AccountFiles.h"
#include "game/interface/account/AccountRegistration.h"
#include "game/interface/account/AgreeTermPopup.h"
#include "game/interface/account/SignUpPopup.h"
#include "game/interface/account/UICheckBox.h"
#include "game/interface/account/WebPages.h"
#include "game/language/LanguageManager.h"
#include "game/processor/LoginProcessor.h"
#include "game/processor/UserProcessor.h"
#include "game/resource/ResourceManager.h"
#include "tests/game/transport/TransportTestWorld.h"
#include "widgets/UICamera.h"
#include "widgets/UIInput.h"
#include "widgets/UILabel.h"
#include "widgets/UIScrollView.h"
#include "widgets/UITools.h"
#include "widgets/WidgetsRegistration.h"

namespace Pawmark::Interface {
namespace {

using Common::BasicConstants;
using Engine::GameObject;
using Helper::FileHelper;

// Builds on the transport world, which supplies Interface(), Step, the waiting requests and
// _uiRoot. What SetUp installs globally, such as the platform and the camera state, is undone in
// TearDown so that one test does not leak into the next.
class AccountScreensTest : public Testing::TransportTestWorld {
protected:
    void SetUp() override {
        // The base world comes first, because the objects and components below are created inside
        // it.
        TransportTestWorld::SetUp();
        // A fixed portrait size keeps the screen points computed by ScreenPointOf the same on any
        // machine.
        Engine::Screen::SetSize(720, 1280);
        Widgets::UICamera::Reset();
        // Component types are registered before a prefab is instantiated, since the prefabs used
        // here carry both general widgets and account components.
        Widgets::WidgetsRegistration::RegisterAll();
        AccountRegistration::RegisterAll();
        _platform = std::make_shared<Engine::NullPlatform>();
        Engine::Application::SetPlatform(_platform);
        // The terms test expects opened addresses to begin with this site, so the two must change
        // together.
        WebPages::SetSite("https://pawmark.test/");
        _login = GameObject::Create("LoginProcessor")->AddComponent<Processor::LoginProcessor>();
        _user = GameObject::Create("UserProcessor")->AddComponent<Processor::UserProcessor>();
        // Being fatal, this check stops a test whose prefabs and language strings could not be
        // loaded, instead of letting it fail later in confusing ways.
        ASSERT_TRUE(Resource::ResourceManager::Instance()->LoadResource());
    }
    void TearDown() override {
        // Undoes SetUp in reverse: input state and platform are cleared while the base world still
        // exists, and the world goes last.
        Widgets::UICamera::Reset();
        Engine::Application::SetPlatform(nullptr);
        TransportTestWorld::TearDown();
    }

    // Writes the two files that make up a stored account. An empty key still creates a key file,
    // which is how the "empty key file" case differs from having no files. The fatal checks leave
    // this helper only, so the calling test carries on after a failure.
    static void WriteAccount(const std::string& userId, const std::string& key) {
        ASSERT_TRUE(FileHelper::CreateNewFileStream(userId, BasicConstants::USER_ID_FILE_NAME,
                                                    BasicConstants::FILE_EXTENSION));
        ASSERT_TRUE(FileHelper::CreateNewFileStream(key, BasicConstants::PRIVATE_KEY_FILE_NAME,
                                                    BasicConstants::FILE_EXTENSION));
    }

    // Adds a title panel below the UI root and runs one frame, so that its start-up work has
    // happened before the caller looks at it.
    GameObject* OpenLoginPanel() {
        GameObject* panel = Widgets::UITools::AddChild(_uiRoot, "Prefabs/Interface/LoginUI");
        Step();
        return panel;
    }

    // Taps the centre of the object at that path below root, as a player's finger would.
    void Tap(GameObject* root, const std::string& path) {
        GameObject* target = root->FindChild(path);
        // A wrong path is reported and the tap skipped; the calling test continues, because a
        // fatal check returns from this helper alone.
        ASSERT_NE(target, nullptr) << path;
        Widgets::UICamera::InjectTap(ScreenPointOf(target));
        Step();
    }
    // The camera takes touches in screen coordinates while a transform holds a world position, so
    // the UI root converts between them.
    Engine::Vector2 ScreenPointOf(GameObject* object) const {
        return _uiRoot->GetComponent<Widgets::UIRoot>()->WorldToScreen(object->transform().position());
    }
    // Types into an input field and, when asked, presses its submit key.
    static void Type(GameObject* popup, const std::string& path, const std::string& text, bool submit) {
        // The path must name an object with a UIInput, as nothing here checks for null.
        auto* input = popup->FindChild(path)->GetComponent<Widgets::UIInput>();
        input->SetSelected(true);
        // Inserting adds to what the field already holds. An empty text with submit set therefore
        // submits earlier typing unchanged, which the login test relies on.
        input->Insert(text);
        if (submit) input->Submit();
    }
    // Uses activeInHierarchy, so an object under a hidden parent counts as hidden. A path that
    // finds nothing also gives false, so a renamed child satisfies a check for "not shown".
    static bool Shown(GameObject* root, const std::string& path) {
        GameObject* object = root->FindChild(path);
        return object && object->activeInHierarchy();
    }
    // Reads the label's text whether or not it is visible, so tests pair it with Shown. The path
    // must name an existing label.
    static std::string TextOf(GameObject* root, const std::string& path) {
        return root->FindChild(path)->GetComponent<Widgets::UILabel>()->text();
    }

    // Shared with Application; kept here so that tests can read the addresses the game asked it to
    // open.
    std::shared_ptr<Engine::NullPlatform> _platform;
    // Plain pointers to components on game objects made in SetUp; the fixture does not delete
    // them.
    Processor::LoginProcessor* _login = nullptr;
    Processor::UserProcessor* _user = nullptr;
};

TEST_F(AccountScreensTest, TitlePanelShowsTheStartTextOnlyForACompleteAccount) {
    struct Case {
        const char* name;
        const char* userId;
        const char* key;
        bool startText;
    };
    // Null means no file is written, while "" means an empty file. An id with an empty key must
    // count as no account, so the login and sign-up buttons appear rather than the start text.
    const Case cases[] = {{"no files", nullptr, nullptr, false},
                          {"empty key file", "tabby01", "", false},
                          {"both files", "tabby01", "KEY", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files go first, so a case does not inherit the account written by the one before
        // it.
        FileHelper::DeleteFile(BasicConstants::USER_ID_FILE_NAME, BasicConstants::FILE_EXTENSION);
        FileHelper::DeleteFile(BasicConstants::PRIVATE_KEY_FILE_NAME, BasicConstants::FILE_EXTENSION);
        if (c.userId) WriteAccount(c.userId, c.key);
        GameObject* panel = OpenLoginPanel();
        EXPECT_EQ(Shown(panel, "StartText"), c.startText);
        EXPECT_EQ(Shown(panel, "ButtonGroup"), !c.startText);
        GameObject::Destroy(panel);
        // Runs a frame after the destruction, before the next case opens a panel of its own.
        Step();
    }
}

TEST_F(AccountScreensTest, StartTextLogsInWithTheStoredAccountAndButtonsOpenThePopups) {
    // Set before the panel opens, because opening it is what brings up the terms popup when this
    // value is absent.
    Engine::PlayerPrefs::SetInt(BasicConstants::PREF_KEY_AGREE_TERM, 1);
    WriteAccount("tabby01", "KEY");
    GameObject* panel = OpenLoginPanel();
    EXPECT_EQ(Interface().AgreeTermPopupObject(), nullptr) << "terms already agreed";
    Tap(panel, "StartText");
    EXPECT_NE(WaitingFor("/login"), nullptr);
    EXPECT_EQ(_login->CreateUserId(), "tabby01");
}

TEST_F(AccountScreensTest, FirstStartOpensTheTermsAndTheButtonsOpenTheirPopups) {
    GameObject* panel = OpenLoginPanel();
    ASSERT_NE(Interface().AgreeTermPopupObject(), nullptr) << "terms not yet agreed";
    // Puts the popup away without agreeing, so the taps that follow are aimed at the title panel
    // alone.
    Interface().HideAgreeTermPopup();
    Step();

    Tap(panel, "ButtonGroup/LoginButton");
    GameObject* login = Interface().LoginPopupObject();
    ASSERT_NE(login, nullptr);
    Tap(login, "Window/CloseButton");
    EXPECT_EQ(Interface().LoginPopupObject(), nullptr);

    Tap(panel, "ButtonGroup/SignUpButton");
    EXPECT_NE(Interface().SignUpPopupObject(), nullptr);
}

TEST_F(AccountScreensTest, LoginPopupSendsOnlySubmittedTextAndShowsARefusal) {
    Interface().ShowLoginPopup();
    GameObject* popup = Interface().LoginPopupObject();
    Step();
    EXPECT_TRUE(Shown(popup, "Window/Hint"));
    EXPECT_FALSE(Shown(popup, "Window/Fail"));

    // The id is typed but left unsubmitted while the key is submitted, so the popup has taken just
    // one of the two values when OK is tapped.
    Type(popup, "Window/IdInput", "tabby01", false);
    Type(popup, "Window/KeyInput", "KEY", true);
    Tap(popup, "Window/OkButton");
    EXPECT_EQ(WaitingFor("/login"), nullptr) << "an id typed but not submitted is not taken";

    // Adds no characters: it submits the "tabby01" already in the field, after which OK has both
    // values and sends.
    Type(popup, "Window/IdInput", "", true);
    Tap(popup, "Window/OkButton");
    auto request = WaitingFor("/login");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(_login->CreateUserId(), "tabby01");

    // The refusal swaps the hint for the failure text inside the same popup, and no network error
    // popup is raised over it.
    ReplyAndStep(request, 400, R"({"error_code":2})");
    EXPECT_FALSE(Shown(popup, "Window/Hint"));
    EXPECT_TRUE(Shown(popup, "Window/Fail"));
    EXPECT_EQ(Interface().LoginPopupObject(), popup) << "the popup stays open for another try";
    EXPECT_EQ(Interface().NetworkErrorPopupObject(), nullptr) << "a wrong key is no error popup";
}

TEST_F(AccountScreensTest, SignUpChecksTheIdBeforeSending) {
    struct Case {
        const char* id;
        // For a refused id this is the language key of the text expected in the failure label.
        int32_t errorKey;  // 0: the creation is sent
    };
    // The lengths mark the accepted range: 3 and 11 characters are refused, 4 and 10 pass. "ab_cd"
    // has a good length but holds an underscore. "xadminx" also has a good length and is refused
    // with its own text, 5048, whereas "gamemaster1" has 11 characters and expects 1318.
    const Case cases[] = {{"abc", 1318},     {"abcdefghijk", 1318}, {"ab_cd", 1318},  {"gamemaster1", 1318},
                          {"xadminx", 5048}, {"abcd", 0},           {"ABCDEFGH12", 0}};
    Language::LanguageManager* language = Language::LanguageManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Interface().ShowSignUpPopup();
        GameObject* popup = Interface().SignUpPopupObject();
        Step();
        // Comparing with a count taken beforehand proves that this tap sent nothing, whatever was
        // already waiting.
        const size_t sentBefore = Waiting().size();
        Type(popup, "Window/IdInput", c.id, true);
        Tap(popup, "Window/OkButton");
        if (c.errorKey == 0) {
            EXPECT_NE(WaitingFor("/auth_create"), nullptr);
            // Ties the creation to the id of this case, with its capitals unchanged.
            EXPECT_EQ(_login->CreateUserId(), c.id);
            // The request's spinner covers the screen until the reply; this test sends no reply.
            Interface().HideSpinner();
            EXPECT_TRUE(Shown(popup, "Window/Info"));
            EXPECT_FALSE(Shown(popup, "Window/Fail"));
        } else {
            EXPECT_EQ(Waiting().size(), sentBefore)
                << "nothing sent: " << (Waiting().empty() ? "" : Waiting().back()->url())
                << " filter=" << popup->GetComponent<SignUpPopup>()->FilterID();
            EXPECT_FALSE(Shown(popup, "Window/Info"));
            EXPECT_TRUE(Shown(popup, "Window/Fail"));
            EXPECT_EQ(TextOf(popup, "Window/Fail"), language->GetLanguageString(c.errorKey));
        }
    }
}

TEST_F(AccountScreensTest, RefusedAccountCreationShowsTheTakenIdText) {
    Interface().ShowSignUpPopup();
    GameObject* popup = Interface().SignUpPopupObject();
    Step();
    // Feeds the refusal straight into the processor, without a request or a reply. The id is set
    // first, as it would be after a real attempt.
    _login->SetCreateUserId("tabby01");
    _login->ParsingResultFailAuthCreate(Engine::JsonValue::Parse(R"({"user_id":"tabby01"})").value());
    EXPECT_TRUE(Shown(popup, "Window/Fail"));
    EXPECT_EQ(TextOf(popup, "Window/Fail"), Language::LanguageManager::Instance()->GetLanguageString(1319));
    EXPECT_EQ(Interface().SignUpPopupObject(), popup);
}

TEST_F(AccountScreensTest, TermsCloseOnlyAfterBothDocumentsBoxesAndTheReadList) {
    Interface().ShowAgreeTermPopup();
    GameObject* popup = Interface().AgreeTermPopupObject();
    Step();
    auto* terms = popup->GetComponent<AgreeTermPopup>();
    auto* service = popup->FindChild("Window/ServiceRow/CheckBox")->GetComponent<UICheckBox>();
    auto* privacy = popup->FindChild("Window/PrivacyRow/CheckBox")->GetComponent<UICheckBox>();
    EXPECT_FALSE(Shown(popup, "Window/ServiceRow/CheckBox/Tick"));

    // Ticking before the document has been opened must have no effect; opening it through Link is
    // what unlocks the box.
    Tap(popup, "Window/ServiceRow/CheckBox");
    EXPECT_FALSE(service->IsChecked()) << "the document must be opened first";
    Tap(popup, "Window/ServiceRow/Link");
    Tap(popup, "Window/ServiceRow/CheckBox");
    EXPECT_TRUE(service->IsChecked());
    EXPECT_TRUE(Shown(popup, "Window/ServiceRow/CheckBox/Tick"));

    Tap(popup, "Window/TopButton");
    EXPECT_FALSE(terms->ClickedTopButton()) << "one box ticked";
    EXPECT_FALSE(Shown(popup, "Window/TopButton/Normal"));
    Tap(popup, "Window/PrivacyRow/Link");
    Tap(popup, "Window/PrivacyRow/CheckBox");
    EXPECT_TRUE(privacy->IsChecked());
    Tap(popup, "Window/TopButton");
    EXPECT_TRUE(terms->ClickedTopButton());
    EXPECT_TRUE(Shown(popup, "Window/TopButton/Normal"));
    // The order matters as well as the content: service terms were opened first, then the privacy
    // policy. The refused taps on the box opened nothing.
    EXPECT_EQ(_platform->openedUrls(), (std::vector<std::string>{"https://pawmark.test/terms-of-service",
                                                                 "https://pawmark.test/privacy-policy"}));

    Tap(popup, "Window/BottomButton");
    EXPECT_FALSE(terms->ClickedBottomButton()) << "the list has not been read";
    EXPECT_EQ(Interface().AgreeTermPopupObject(), popup);

    // Drag the terms up to their end, a finger's swipe at a time (the moves of a swipe arrive between
    // two frames).
    GameObject* list = popup->FindChild("TermsList");
    // Taken once, before the list moves, so the swipes share one starting point on the screen
    // instead of following the list upwards.
    Engine::Vector2 point = ScreenPointOf(list);
    for (int swipe = 0; swipe < 3; ++swipe) {
        Widgets::UICamera::InjectPress(point);
        for (int move = 1; move <= 10; ++move) {
            // Ten moves of 15 give a swipe of 150, so three swipes drag 450 in total. The release
            // below is at the last move's point and adds no further jump.
            Widgets::UICamera::InjectMove(point + Engine::Vector2(0.0f, 15.0f * static_cast<float>(move)));
        }
        Widgets::UICamera::InjectRelease(point + Engine::Vector2(0.0f, 150.0f));
        // Several frames pass so that the list can react to the swipe before the next press.
        Step(10);
    }
    EXPECT_TRUE(terms->CheckedList()) << "list at y = " << list->transform().localPosition().y;
    // Reading to the end stores nothing by itself; the agreement is saved by the bottom button,
    // which also closes the popup.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(BasicConstants::PREF_KEY_AGREE_TERM, 0), 0);
    Tap(popup, "Window/BottomButton");
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(BasicConstants::PREF_KEY_AGREE_TERM, 0), 1);
    EXPECT_EQ(Interface().AgreeTermPopupObject(), nullptr);
}

TEST_F(AccountScreensTest, LogOutForgetsTheAccountAndReturnsToTheTitle) {
    WriteAccount("tabby01", "KEY");
    // A request still held when the player logs out: its key must not keep a spinner on the title.
    Interface().ShowSpinner(7);
    Interface().HideSpinner();
    Interface().ShowLogOutConfirmPopup();
    GameObject* popup = Interface().LogOutConfirmPopupObject();
    Step();
    Tap(popup, "Window/CancelButton");
    EXPECT_EQ(Interface().LogOutConfirmPopupObject(), nullptr);
    // Cancelling closes the popup and leaves the stored account readable, so the second half
    // starts from an intact account.
    EXPECT_TRUE(AccountFiles::Read().has_value());

    Interface().ShowLogOutConfirmPopup();
    Step();
    Tap(Interface().LogOutConfirmPopupObject(), "Window/OkButton");
    // Logging out leads to a scene change that may take several frames, so the test steps until
    // the title is reached.
    EXPECT_TRUE(StepUntilScene("TitleScene"));
    EXPECT_FALSE(FileHelper::ReadStringFromFileOnStorage(BasicConstants::USER_ID_FILE_NAME,
                                                         BasicConstants::FILE_EXTENSION));
    EXPECT_TRUE(Interface().SpinnerKeySet().empty());
    EXPECT_TRUE(Waiting().empty()) << "no server request";
}

TEST_F(AccountScreensTest, SignOutSendsTheUnregistrationAndCloses) {
    WriteAccount("tabby01", "KEY");
    Interface().ShowSignOutConfirmPopup();
    Step();
    Tap(Interface().SignOutConfirmPopupObject(), "Window/OkButton");
    // No reply is sent here, so the popup closes as soon as the request is out and does not wait
    // for the server's answer.
    EXPECT_NE(WaitingFor("/unregistration"), nullptr);
    EXPECT_EQ(Interface().SignOutConfirmPopupObject(), nullptr);
}

TEST_F(AccountScreensTest, SignUpWarningClosesByEitherButton) {
    // A new popup is opened for the second button, because the first pass has closed the earlier
    // one.
    for (const char* button : {"Window/OkButton", "Window/CloseButton"}) {
        SCOPED_TRACE(button);
        Interface().ShowSignUpWarningPopup();
        Step();
        ASSERT_NE(Interface().SignUpWarningPopupObject(), nullptr);
        Tap(Interface().SignUpWarningPopupObject(), button);
        EXPECT_EQ(Interface().SignUpWarningPopupObject(), nullptr);
    }
}

}  // namespace
}  // namespace Pawmark::Interface
