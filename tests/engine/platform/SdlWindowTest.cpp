// libepoxy before any other GL header.
#include <epoxy/gl.h>

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/sdl/SdlWindow.h"

namespace {

// A real SDL window with a GL context on SDL's offscreen driver (EGL on Mesa), so no display is needed.
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::World::Reset();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Engine::SdlWindow::Options options;
        options.width = 270;
        options.height = 480;
        window = Engine::SdlWindow::Open(options);
        ASSERT_NE(window, nullptr) << "no offscreen SDL window with GL 3.3 here";
        window->Install();
    }
    void TearDown() override {
        window.reset();
        unsetenv("SDL_VIDEODRIVER");
        Engine::Screen::SetNeverSleep(false);
        Engine::World::Reset();
    }

    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    std::unique_ptr<Engine::SdlWindow> window;
};

TEST_F(SdlWindowTest, OpensAtTheAskedSizeAndDrawsIntoItsOwnFramebuffer) {
    EXPECT_EQ(window->videoDriver(), "offscreen");
    EXPECT_EQ(window->drawableWidth(), 270);
    EXPECT_EQ(window->drawableHeight(), 480);
    EXPECT_EQ(Engine::Screen::width(), 270);
    EXPECT_EQ(Engine::Screen::height(), 480);

    GLint major = 0;
    GLint minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    EXPECT_GE(major * 10 + minor, 33);
    glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const std::vector<uint8_t> frame = window->ReadFrame();
    ASSERT_EQ(frame.size(), 270u * 480u * 4u);
    EXPECT_EQ(frame[0], 255);
    EXPECT_NEAR(frame[1], 128, 1);
    EXPECT_EQ(frame[2], 0);
    window->SwapBuffers();
}

TEST_F(SdlWindowTest, ScreenFollowsAResizedWindow) {
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 360, 640);
    Engine::World::Step(1.0f / 60);
    EXPECT_EQ(window->drawableWidth(), 360);
    EXPECT_EQ(Engine::Screen::width(), 360);
    EXPECT_EQ(Engine::Screen::height(), 640);
    // Pointer positions follow the new size: the top left point is the top row of pixels.
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 0;
    move.motion.y = 0;
    Push(move);
    Engine::World::Step(1.0f / 60);
    EXPECT_EQ(Engine::Input::mousePosition().y, 640.0f);
}

TEST_F(SdlWindowTest, EventsReachInputAndTheCloseButtonQuits) {
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 100;
    press.button.y = 80;
    Push(press);
    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    back.key.keysym.sym = SDLK_AC_BACK;
    Push(back);
    Engine::World::Step(1.0f / 60);
    EXPECT_TRUE(Engine::Input::GetMouseButtonDown(0));
    EXPECT_EQ(Engine::Input::mousePosition().y, 400.0f);
    EXPECT_EQ(Engine::Input::touchCount(), 1);
    EXPECT_TRUE(Engine::Input::GetBackKeyDown());
    EXPECT_TRUE(Engine::Application::isRunning());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Engine::World::Step(1.0f / 60);
    EXPECT_FALSE(Engine::Application::isRunning());
}

TEST_F(SdlWindowTest, PlatformServicesGoThroughSdl) {
    // The window's platform is the application's while it is installed.
    Engine::Application::SetClipboard("고양이 cat");
    EXPECT_EQ(Engine::Application::GetClipboard(), "고양이 cat");
    EXPECT_FALSE(Engine::Application::OpenURL("file:///etc/passwd"));  // refused before SDL is asked

    // Text arrives only while a field asks for it.
    EXPECT_FALSE(SDL_IsTextInputActive());
    Engine::Application::platform().SetTextInputActive(true);
    EXPECT_TRUE(SDL_IsTextInputActive());
    Engine::Application::platform().SetTextInputActive(false);
    EXPECT_FALSE(SDL_IsTextInputActive());

    // Keeping the screen awake follows Screen::neverSleep from the next frame on.
    Engine::Screen::SetNeverSleep(true);
    Engine::World::Step(1.0f / 60);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    Engine::Screen::SetNeverSleep(false);
    Engine::World::Step(1.0f / 60);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

}  // namespace
