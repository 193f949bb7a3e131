/*
 * Forwards requests from list screens to the interface manager, by method name or, for notices, by
 * a direct call; without a manager a request is dropped.
 */
#include "game/interface/list/InterfaceCalls.h"

#include <string>

#include "engine/core/Application.h"
#include "game/interface/InterfaceManager.h"

namespace Pawmark::Interface::InterfaceCalls {

namespace {
constexpr int32_t kCopiedNoticeKey = 5004;
}

bool Call(std::string_view method, Engine::MethodArg arg) {
    InterfaceManager* manager = InterfaceManager::Instance();
    return manager && manager->Invoke(method, std::move(arg));
}

void ShowTutorial(int32_t tutorialType) {
    Call("ShowTutorialPopup", static_cast<int>(tutorialType));
}

void ShowNotice(int32_t languageKey) {
    if (InterfaceManager* manager = InterfaceManager::Instance())
        manager->ShowModalessLanguagePopup(languageKey);
}

// Without a manager the text is still handed to the clipboard, only the notice is missing.
void CopyToClipboard(const std::string& text) {
    Engine::Application::SetClipboard(text);
    ShowNotice(kCopiedNoticeKey);
}

}  // namespace Pawmark::Interface::InterfaceCalls
