#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sdl/SdlInputTranslator.h"
#include "engine/platform/sdl/SdlPlatform.h"

struct SDL_Window;

namespace Engine {

// The desktop window: SDL2 with an OpenGL 3.3 core context made current on the calling thread, so
// that a GL renderer draws into its default framebuffer. Portrait 540 x 960 by default, resizable and
// high-DPI aware: Screen always holds the drawable size in pixels.
//
//     auto window = Engine::SdlWindow::Open({.title = "Pawmark", .width = 540, .height = 960});
//     window->Install();       // Application's platform; input polled in each frame's Input phase
//     ... draw at the end of each frame, then window->SwapBuffers();
//
// Frames are not paced here: SDL cannot turn on vsync on every display (not on Xvfb), so the frame
// loop's own rate cap (World::Run) holds 60 frames a second either way.
class SdlWindow {
public:
    struct Options {
        std::string title = "Pawmark";
        int width = 540;
        int height = 960;
        // A PNG for the title bar and task switcher; empty or unreadable: none (logged).
        std::string iconFile;
        bool resizable = true;
    };

    // Null, with a log line naming SDL's reason, when there is no display or no GL 3.3 context.
    static std::unique_ptr<SdlWindow> Open(const Options& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Makes this window's platform Application's, and polls events in every frame's Input phase.
    // Undone by the destructor.
    void Install();

    // Reads every waiting event: input into Engine::Input, size changes into Screen, the window's
    // close button into Application::Quit.
    void PollEvents();
    // Shows the frame drawn since the last swap.
    void SwapBuffers();
    // The frame drawn so far (before the swap), RGBA rows from the bottom; empty on failure.
    std::vector<uint8_t> ReadFrame() const;

    int drawableWidth() const { return _drawableWidth; }
    int drawableHeight() const { return _drawableHeight; }
    // SDL's video driver ("x11", "wayland", "offscreen", ...).
    std::string videoDriver() const;
    bool vsync() const { return _vsync; }
    const std::shared_ptr<SdlPlatform>& platform() const { return _platform; }

private:
    SdlWindow() = default;
    void UpdateSizes();
    void SetIcon(const std::string& file);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;  // SDL_GLContext
    bool _vsync = false;
    int _drawableWidth = 0;
    int _drawableHeight = 0;
    int _inputHook = 0;
    bool _installed = false;
    std::shared_ptr<SdlPlatform> _platform = std::make_shared<SdlPlatform>();
    SdlInputTranslator _input;
};

}  // namespace Engine
