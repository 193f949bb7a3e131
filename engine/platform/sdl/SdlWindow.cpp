// libepoxy must come before any other GL header, SDL's included.
#include <epoxy/gl.h>

#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <stb_image.h>

#include "engine/base/Debug.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
// Call this straight after the failing SDL call: SDL_GetError gives the latest message, which a
// later SDL call may replace.
std::string SdlError(const char* what) {
    return std::string("Window: ") + what + ": " + SDL_GetError();
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Debug::LogError(SdlError("no display"));
        return nullptr;
    }
    // Created only once the video subsystem has started, so the destructor's SDL_QuitSubSystem
    // always matches a successful start. From here on an early return lets the destructor release
    // whatever exists so far.
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // Each side falls back on its own: a request for 0 x 800 opens 540 x 800.
    const int width = options.width > 0 ? options.width : 540;
    const int height = options.height > 0 ? options.height : 960;
    window->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       width, height, flags);
    if (!window->_window) {
        Debug::LogError(SdlError("cannot open a window"));
        return nullptr;
    }
    window->_context = SDL_GL_CreateContext(window->_window);
    if (!window->_context) {
        Debug::LogError(SdlError("no OpenGL 3.3 core context"));
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->_window, window->_context);
    // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
    // SDL returns 0 when it accepts the interval.
    window->_vsync = SDL_GL_SetSwapInterval(1) == 0;
    if (!window->_vsync) Debug::Log("Window: no vsync on this display; the frame loop holds the frame rate");
    // Typed text is delivered only while an input field is selected.
    SDL_StopTextInput();
    if (!options.iconFile.empty()) window->SetIcon(options.iconFile);
    // Fills in the sizes now, so that Screen and the input translator are right before the first
    // event arrives.
    window->UpdateSizes();
    Debug::Log("Window: " + std::to_string(window->_drawableWidth) + "x" +
               std::to_string(window->_drawableHeight) + " pixels on " + window->videoDriver() + ", " +
               reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return window;
}

SdlWindow::~SdlWindow() {
    // The frame hook holds a raw pointer to this window, so it must go before the window does.
    if (_installed) {
        World::RemoveFrameHook(_inputHook);
        Application::SetPlatform(nullptr);
    }
    // The order matters: the context goes before its window, and both before the video subsystem
    // they depend on.
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::Install() {
    // A second call does nothing, so there is only ever one hook for the destructor to remove.
    if (_installed) return;
    _installed = true;
    Application::SetPlatform(_platform);
    _inputHook = World::AddFrameHook(World::Phase::Input, [this] { PollEvents(); });
}

void SdlWindow::SetIcon(const std::string& file) {
    const std::optional<std::string> bytes = Files::ReadAll(file);
    int w = 0;
    int h = 0;
    int channels = 0;
    stbi_uc* pixels = bytes ? stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                                    static_cast<int>(bytes->size()), &w, &h, &channels, 4)
                            : nullptr;
    if (!pixels) {
        Debug::LogError("Window: cannot read the icon " + file);
        return;
    }
    // The surface borrows the pixels instead of copying them, so they are freed only after the
    // surface. The decoder was asked for 4 channels whatever the PNG holds, hence the pitch of w *
    // 4: a 64 pixel wide icon has 256 bytes per row.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        SDL_SetWindowIcon(_window, surface);
        SDL_FreeSurface(surface);
    }
    stbi_image_free(pixels);
}

void SdlWindow::UpdateSizes() {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
    _input.SetSizes(windowWidth, windowHeight, _drawableWidth, _drawableHeight);
    Screen::SetSize(_drawableWidth, _drawableHeight);
    float dpi = 0;
    const int display = SDL_GetWindowDisplayIndex(_window);
    // With 96 dots per inch, a window 540 points wide and a drawable 1080 pixels wide, Screen gets
    // 96 * 1080 / 540 = 192. When SDL cannot tell the display or its density, Screen keeps the
    // value it had.
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0) {
        // SDL reports the display's points; the drawable may hold more pixels per point.
        Screen::SetDpi(dpi * static_cast<float>(_drawableWidth) /
                       static_cast<float>(windowWidth > 0 ? windowWidth : 1));
    }
}

void SdlWindow::PollEvents() {
    _platform->ApplyScreenSettings();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            Application::Quit();
            continue;
        }
        if (event.type == SDL_WINDOWEVENT) {
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESIZED) {
                UpdateSizes();
            }
            continue;
        }
        // Ctrl+V pastes into the selected field, as a phone's paste button does.
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_v &&
            (event.key.keysym.mod & KMOD_CTRL) && _platform->textInputActive()) {
            // The paste takes the place of the key press, which therefore never reaches the
            // translator.
            Input::AddInputString(_platform->GetClipboard());
            continue;
        }
        _input.Handle(event);
    }
    // Runs even when no event was waiting, because a touch that began and ended within the last
    // frame still has its end to report.
    _input.EndFrame();
}

void SdlWindow::SwapBuffers() {
    SDL_GL_SwapWindow(_window);
}

std::vector<uint8_t> SdlWindow::ReadFrame() const {
    if (_drawableWidth <= 0 || _drawableHeight <= 0) return {};
    GLint previous = 0;
    // The caller may have another framebuffer bound for reading, so its binding is saved here and
    // put back before the error check, on failure too.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The sides are widened before multiplying, so the product is not computed in int. A 540 x 960
    // frame takes 2,073,600 bytes.
    std::vector<uint8_t> rgba(static_cast<size_t>(_drawableWidth) * static_cast<size_t>(_drawableHeight) * 4);
    glReadPixels(0, 0, _drawableWidth, _drawableHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (glGetError() != GL_NO_ERROR) return {};
    return rgba;
}

std::string SdlWindow::videoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    // SDL gives null while no video driver is running, and a std::string must not be built from
    // null.
    return name ? name : "";
}

}  // namespace Engine
