/*
 * Carries out the engine's device requests through direct SDL calls and remembers the text input
 * and screen saver state last requested. ApplyScreenSettings compares its remembered state with
 * Screen on each call, while text input changes only through SetTextInputActive.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include "engine/base/Debug.h"
#include "engine/core/Screen.h"

namespace Engine {

bool SdlPlatform::OpenURL(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Debug::LogError(std::string("OpenURL: the desktop could not open the link: ") + SDL_GetError());
        return false;
    }
    return true;
}

void SdlPlatform::SetClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Debug::LogError(std::string("Clipboard: cannot set the text: ") + SDL_GetError());
    }
}

std::string SdlPlatform::GetClipboard() {
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    // SDL allocates the returned text, so it is copied first and then released with SDL_free, not
    // with free or delete.
    std::string copy(text);
    SDL_free(text);
    return copy;
}

void SdlPlatform::SetTextInputActive(bool active) {
    if (active)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
    _textInputActive = active;
}

void SdlPlatform::ApplyScreenSettings() {
    const bool holdOff = Screen::neverSleep();
    if (holdOff == _screenSaverHeldOff) return;
    if (holdOff)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
    _screenSaverHeldOff = holdOff;
}

}  // namespace Engine
