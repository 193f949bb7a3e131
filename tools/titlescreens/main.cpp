// pawmark-titlescreens: draws the title scene headless, in Korean, with no server, and writes one PNG
// per screen: the terms popup of a first start, the login panel with and without an account, and each
// account popup (the sign-up popup also with its error text, the login popup with its failure text).

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/gl/HeadlessRenderer.h"
#include "engine/text/TextBackend.h"
#include "engine/text/ft/FreeTypeTextBackend.h"
#include "game/common/BasicConstants.h"
#include "game/helper/FileHelper.h"
#include "game/interface/InterfaceManager.h"
#include "game/scene/SceneComponents.h"
#include "tools/common/PictureToolArgs.h"
#include "widgets/UIInput.h"
#include "widgets/UIRenderer.h"
#include "widgets/WidgetsRegistration.h"

namespace {

using Pawmark::Common::BasicConstants;
using Pawmark::Helper::FileHelper;
using Pawmark::Interface::InterfaceManager;

// Both the engine's screen size and the headless renderer take these two values, so layout and
// picture agree.
constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// Advances the world by a fixed 1/60 second per frame, independent of real time: Step(30) is half
// a second of animation.
void Step(int frames) {
    Engine::World::StepFrames(frames, 1.0f / 60.0f);
}

// An account is a pair of files, user id and private key, written or deleted together. They land
// in the persistent data path, so main must set that to the scratch folder first. With the folder
// empty at the start, the first deletions find no files.
void SetAccount(bool present) {
    if (present) {
        FileHelper::CreateNewFileStream("tabby01", BasicConstants::USER_ID_FILE_NAME,
                                        BasicConstants::FILE_EXTENSION);
        FileHelper::CreateNewFileStream("KEY", BasicConstants::PRIVATE_KEY_FILE_NAME,
                                        BasicConstants::FILE_EXTENSION);
    } else {
        FileHelper::DeleteFile(BasicConstants::USER_ID_FILE_NAME, BasicConstants::FILE_EXTENSION);
        FileHelper::DeleteFile(BasicConstants::PRIVATE_KEY_FILE_NAME, BasicConstants::FILE_EXTENSION);
    }
}

// Types into a popup's field and submits it, as the player's keyboard would.
void Type(Engine::GameObject* popup, const std::string& path, const std::string& text) {
    // A missing popup, field or input component ends the call quietly, and the picture is then
    // taken without the text.
    Engine::GameObject* field = popup ? popup->FindChild(path) : nullptr;
    auto* input = field ? field->GetComponent<Widgets::UIInput>() : nullptr;
    if (!input) return;
    input->Insert(text);
    input->Submit();
}

// One picture: name is the file name without extension, agreed and account are the stored state
// the scene is loaded with, and open runs on the loaded scene to bring up a popup. A null open
// pictures the scene as it loads.
struct Shot {
    const char* name;
    bool agreed;
    bool account;
    std::function<void(InterfaceManager&)> open;
};

}  // namespace

// Sets up the engine once, then loads the title scene anew for each shot, so that a shot depends
// on its own flags and not on the popups of the one before. The exit status is 0 only if every
// picture was written.
int main(int argc, char** argv) {
    std::string folder = "docs/screens";
    if (std::optional<int> status =
            Pawmark::Tools::PictureToolArgs::Parse(argc, argv, "pawmark-titlescreens", folder))
        return *status;
    std::filesystem::create_directories(folder);
    // A scratch data folder: the pictures never touch the player's own account or preferences.
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "pawmark-titlescreens";
    // The folder name is the same in each run, so files left by a run that ended early are removed
    // before they can pass for an account.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Engine::Application::SetPersistentDataPath(data.string());
    Engine::PlayerPrefs::SetFilePath((data / "prefs.json").string());
    Engine::Application::SetSystemLanguage(Engine::SystemLanguage::Korean);
    Engine::Application::SetRunning(true);
    // Set before the first scene loads, so that the layout starts from 720 by 1280.
    Engine::Screen::SetSize(kWidth, kHeight);
    Engine::RenderRegistration::RegisterAll();
    Widgets::WidgetsRegistration::RegisterAll();
    Pawmark::Scene::SceneComponents::Register();

    auto screen = Engine::HeadlessRenderer::Create(kWidth, kHeight);
    if (!screen) {
        std::fprintf(stderr, "pawmark-titlescreens: no headless OpenGL here\n");
        return 1;
    }
    if (auto text = Engine::FreeTypeTextBackend::Create()) Engine::TextBackend::SetCurrent(text);
    Widgets::UIRenderer::Install();

    const std::vector<Shot> shots = {
        {"title-terms", false, false, nullptr},
        {"title-terms-ticked", false, false,
         [](InterfaceManager& ui) {
             // Both documents opened and ticked and the upper button pressed; the list not yet read.
             if (Engine::GameObject* popup = ui.AgreeTermPopupObject()) {
                 // The order matters: each document is opened before its box is ticked, and the
                 // button comes last. The methods are found by name at run time, so renaming one
                 // in the popup is not caught when this is compiled.
                 for (const char* step :
                      {"ServiceClickCallback", "ServiceCheckBoxClickCallback", "PrivacyClickCallback",
                       "PrivacyCheckBoxClickCallback", "TopDisableButtonClickCallback"}) {
                     popup->SendMessage(step);
                 }
             }
         }},
        {"title-login", true, false, nullptr},
        {"title-start", true, true, nullptr},
        {"signup", true, false, [](InterfaceManager& ui) { ui.ShowSignUpPopup(); }},
        {"signup-error", true, false,
         [](InterfaceManager& ui) {
             // The popup is shown first, since its object is asked for right after. The id is
             // submitted before OK is pressed, so the press acts on "cat_01".
             ui.ShowSignUpPopup();
             Engine::GameObject* popup = ui.SignUpPopupObject();
             Type(popup, "Window/IdInput", "cat_01");
             if (popup) popup->SendMessage("OkClickCallback");
         }},
        {"login", true, false,
         [](InterfaceManager& ui) {
             // Fills in the id alone, leaving the key field as the popup opens it.
             ui.ShowLoginPopup();
             Type(ui.LoginPopupObject(), "Window/IdInput", "tabby01");
         }},
        {"login-failed", true, false,
         [](InterfaceManager& ui) {
             ui.ShowLoginPopup();
             Engine::GameObject* popup = ui.LoginPopupObject();
             Type(popup, "Window/IdInput", "tabby01");
             Type(popup, "Window/KeyInput", "wrong-key");
             // Asks the popup directly for its failure state, so the text appears without a login
             // request to a server.
             if (popup) popup->SendMessage("UpdateFailLoginUI");
         }},
        {"signup-warning", true, true, [](InterfaceManager& ui) { ui.ShowSignUpWarningPopup(); }},
        {"logout-confirm", true, true, [](InterfaceManager& ui) { ui.ShowLogOutConfirmPopup(); }},
        {"signout-confirm", true, true, [](InterfaceManager& ui) { ui.ShowSignOutConfirmPopup(); }},
    };
    bool ok = true;
    for (const Shot& shot : shots) {
        // The agreement and the account are stored before LoadScene, so the scene starts with
        // them. Both are set for every shot, which clears what the previous shot left.
        Engine::PlayerPrefs::SetInt(BasicConstants::PREF_KEY_AGREE_TERM, shot.agreed ? 1 : 0);
        SetAccount(shot.account);
        // A scene that fails to load ends the run at once, unlike a failed picture, which only
        // changes the exit status.
        if (!Engine::SceneManager::LoadScene("TitleScene")) {
            std::fprintf(stderr, "pawmark-titlescreens: the title scene did not load\n");
            return 1;
        }
        // Two frames let the new scene start before open asks for its InterfaceManager.
        Step(2);
        if (shot.open) {
            InterfaceManager* ui = InterfaceManager::Instance();
            // Without an InterfaceManager the popup is skipped and the plain scene is pictured.
            if (ui) shot.open(*ui);
        }
        // Half a second of scene time for a popup to open and settle before it is drawn.
        Step(30);
        screen->RenderFrame();
        const std::string file = folder + "/" + shot.name + ".png";
        const bool written = screen->WritePng(file);
        std::printf("%s %s\n", written ? "wrote" : "could not write", file.c_str());
        // A later success cannot hide an earlier failure.
        ok = written && ok;
    }
    Widgets::UIRenderer::Uninstall();
    Engine::TextBackend::SetCurrent(nullptr);
    screen.reset();
    Engine::World::Reset();
    // Comes after World::Reset, so the objects of the last scene are gone before their data folder
    // is.
    std::filesystem::remove_all(data);
    return ok ? 0 : 1;
}
