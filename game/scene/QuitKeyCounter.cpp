/*
 * Counts back-key releases so that a second one inside the window quits. Update first ages the
 * window, then reads the key; _quitCount and _deltaTime carry the state between frames.
 */
#include "game/scene/QuitKeyCounter.h"

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "game/interface/InterfaceManager.h"

namespace Pawmark::Scene {

void QuitKeyCounter::Update() {
    if (_quitCount > 0) {
        _deltaTime += Engine::Time::deltaTime();
        // Expiry is tested before the key, so a release in the frame that reaches 2.0 seconds
        // counts as a first one.
        if (_deltaTime >= QUIT_WINDOW_SECONDS) {
            _deltaTime = 0.0f;
            _quitCount = 0;
        }
    }
    if (!Engine::Input::GetBackKeyUp()) return;
    if (_quitCount > 0) {
        Engine::Application::Quit();
        return;
    }
    if (Interface::InterfaceManager* interface = Interface::InterfaceManager::Instance()) {
        interface->ShowQuitModalessPopup();
    }
    ++_quitCount;
}

void QuitKeyCounter::KeepScreenAwake() {
    Engine::Screen::SetNeverSleep(true);
    Engine::Screen::SetOrientation(Engine::ScreenOrientation::Portrait);
    Engine::Screen::SetFullScreen(true);
}

}  // namespace Pawmark::Scene
