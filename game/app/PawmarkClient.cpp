#include "game/app/PawmarkClient.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/base/BuildInfo.h"
#include "engine/base/Debug.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "engine/render/gl/HeadlessRenderer.h"
#include "engine/text/TextBackend.h"
#include "engine/text/ft/FreeTypeTextBackend.h"
#include "engine/video/VideoBackend.h"
#include "engine/video/av/AvVideoBackend.h"
#include "game/app/ClientRegistration.h"
#include "game/app/FrameTimer.h"
#include "game/purchase/SandboxStoreSettings.h"
#include "widgets/UIRenderer.h"

namespace Pawmark::App {

namespace {
std::atomic<bool> stopAsked{false};

void AskStop(int) {
    stopAsked = true;
}

constexpr int kFrameRate = 60;

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// The window icon: beside the resources when installed (share/pawmark), in dist/ in the source tree.
std::string IconFile() {
    const std::string root = Engine::Resources::Root();
    for (const std::string& file : {root + "/../pawmark.png", root + "/../../dist/pawmark.png"}) {
        if (Engine::Files::Exists(file)) return file;
    }
    return {};
}

// Where something is drawn: real fonts for the interface (so labels measure as they are drawn) and
// decoded video. Headless runs keep the null twins, which cost nothing.
void InstallDrawing() {
    if (auto text = Engine::FreeTypeTextBackend::Create()) Engine::TextBackend::SetCurrent(text);
    Widgets::UIRenderer::Install();
    Engine::VideoBackend::SetCurrent(std::make_shared<Engine::AvVideoBackend>());
}

void UninstallDrawing() {
    Widgets::UIRenderer::Uninstall();
    Engine::VideoBackend::SetCurrent(nullptr);
    Engine::TextBackend::SetCurrent(nullptr);
}

int NoDisplay(const std::string& why) {
    std::cerr
        << "pawmark: " << why
        << "; run with --headless to play without a window, or --screenshot FILE --frames N to render a "
           "picture of the game\n";
    return 2;
}
}  // namespace

int PawmarkClient::Run() {
    const Scene::ClientSettings& settings = _options.settings;
    if (!_options.headless() && !HasDisplay())
        return NoDisplay("no display (DISPLAY and WAYLAND_DISPLAY are unset)");

    settings.Apply();
    // Account files, preferences and the log all live in the private data folder.
    const std::string dataDir = Engine::Application::persistentDataPath();
    if (const std::string problem = Scene::ClientSettings::PrepareDataDirectory(dataDir); !problem.empty()) {
        std::cerr << "pawmark: " << problem << "\n";
        return 1;
    }
    Engine::PlayerPrefs::SetFilePath(dataDir + "/prefs.json");
    Engine::Debug::SetLogFile(dataDir + "/pawmark.log");
    Engine::Debug::SetQuiet(!_options.verbose);
    // A request that got no reply says why on standard error even when the log is quiet; an HTTP
    // error status is the server's refusal, which the game shows in its own popup.
    Engine::Debug::SetSink([](bool, std::string_view line) {
        constexpr std::string_view kNetworkError = "Network Error: ";
        if (line.substr(0, kNetworkError.size()) != kNetworkError) return;
        const std::string_view reason = line.substr(kNetworkError.size());
        if (reason.substr(0, 5) == "HTTP/") return;
        std::cerr << "pawmark: network error: " << reason << std::endl;
    });
    if (!settings.storeKeyFile.empty() && !Purchase::SandboxStoreSettings::HasStorePrivateKey()) {
        std::cerr << "pawmark: cannot read a store key from " << settings.storeKeyFile << "\n";
        return 1;
    }
    settings.InstallWebBackend();
    ClientRegistration::RegisterAll();
    Engine::Debug::Log(Engine::BuildInfo::VersionLine("pawmark") + ": resources from " +
                       Engine::Resources::Root() + ", data in " + dataDir);

    std::unique_ptr<Engine::SdlWindow> window;
    std::unique_ptr<Engine::HeadlessRenderer> headlessRenderer;
    std::shared_ptr<Engine::GLRenderBackend> windowRenderer;
    std::vector<int> hooks;
    if (!_options.screenshotFile.empty()) {
        headlessRenderer = Engine::HeadlessRenderer::Create(settings.windowWidth, settings.windowHeight);
        if (!headlessRenderer) {
            std::cerr << "pawmark: no headless OpenGL here (see " << dataDir << "/pawmark.log)\n";
            return 1;
        }
        hooks.push_back(Engine::World::AddFrameHook(Engine::World::Phase::EndOfFrame, [&headlessRenderer] {
            // Waiting for each frame keeps the timing in the log honest; the last one is read anyway.
            headlessRenderer->RenderFrame();
            headlessRenderer->Finish();
        }));
    } else if (!settings.headless) {
        Engine::SdlWindow::Options windowOptions;
        windowOptions.width = settings.windowWidth;
        windowOptions.height = settings.windowHeight;
        windowOptions.iconFile = IconFile();
        window = Engine::SdlWindow::Open(windowOptions);
        if (!window) return NoDisplay("cannot open a window (see " + dataDir + "/pawmark.log)");
        window->Install();
        windowRenderer = Engine::GLRenderBackend::Create();
        if (!windowRenderer) {
            std::cerr << "pawmark: the window has no usable OpenGL 3.3 (see " << dataDir << "/pawmark.log)\n";
            return 1;
        }
        Engine::RenderBackend::SetCurrent(windowRenderer);
        hooks.push_back(
            Engine::World::AddFrameHook(Engine::World::Phase::EndOfFrame, [&window, &windowRenderer] {
                windowRenderer->RenderFrame();
                window->SwapBuffers();
            }));
        // No sound device is no reason not to play: the log says why and the game runs silent.
        if (auto audio = Engine::SdlAudioBackend::Open()) Engine::AudioBackend::SetCurrent(audio);
    }

    const bool drawing = headlessRenderer || window;
    if (drawing) InstallDrawing();

    std::signal(SIGINT, AskStop);
    std::signal(SIGTERM, AskStop);
    FrameTimer frameTimer;
    hooks.push_back(Engine::World::AddFrameHook(Engine::World::Phase::Input, [&frameTimer] {
        frameTimer.BeginFrame();
        if (stopAsked) Engine::Application::Quit();
    }));
    // Added after the drawing hook, so the time includes drawing (and the window's swap).
    hooks.push_back(Engine::World::AddFrameHook(Engine::World::Phase::EndOfFrame,
                                                [&frameTimer] { frameTimer.EndFrame(); }));

    int status = 0;
    if (!Engine::SceneManager::LoadScene("SplashScene")) {
        std::cerr << "pawmark: cannot load the splash scene from " << Engine::Resources::Root() << "\n";
        status = 1;
    } else if (headlessRenderer) {
        // Fixed steps, so that a screenshot of N frames shows the same moment of the game every time.
        for (long long frame = 0; frame < _options.frames && Engine::Application::isRunning(); ++frame) {
            Engine::World::Step(1.0f / kFrameRate);
        }
        if (!headlessRenderer->WritePng(_options.screenshotFile)) {
            std::cerr << "pawmark: cannot write the screenshot " << _options.screenshotFile << "\n";
            status = 1;
        }
    } else {
        Engine::World::Run(kFrameRate, _options.frames);
    }

    Engine::Debug::Log("pawmark: " + frameTimer.Summary());
    // GPU objects go while their context is still current: the scene first, then the renderer.
    for (int hook : hooks) Engine::World::RemoveFrameHook(hook);
    Engine::World::Reset();
    if (drawing) UninstallDrawing();
    Engine::AudioBackend::SetCurrent(nullptr);
    Engine::RenderBackend::SetCurrent(nullptr);
    windowRenderer.reset();
    headlessRenderer.reset();
    window.reset();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    return status;
}

}  // namespace Pawmark::App
