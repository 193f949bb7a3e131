// The time from a tap on the title screen's start text to the main scene being up: the automatic
// login, both market lists and the main scene's load, against a real pawmark-server over HTTPS on
// loopback. Frames are stepped back to back (no frame-rate wait), so the figure is the network and
// loading time, not a multiple of the frame time.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Debug.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestPump.h"
#include "game/common/BasicConstants.h"
#include "game/common/NetworkConstants.h"
#include "game/helper/FileHelper.h"
#include "game/processor/LoginProcessor.h"
#include "game/scene/ClientSettings.h"
#include "game/scene/SceneComponents.h"
#include "tests/game/transport/TestWorldSupport.h"
#include "tests/server/ServerHarness.h"
#include "widgets/UICamera.h"
#include "widgets/UIRoot.h"
#include "widgets/WidgetsRegistration.h"

namespace {

using Pawmark::Common::BasicConstants;
using Pawmark::Helper::FileHelper;

// Steps frames with no wait between them until the condition holds or 20 seconds of real time
// pass. The condition runs before each step, so one that already holds costs no frame.
bool StepUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition() && std::chrono::steady_clock::now() < deadline) Engine::World::Step(1.0f / 60.0f);
    // Asks once more, so a condition met by the very last step before the deadline still counts as
    // success. The condition must therefore bear being called again after it has returned true.
    return condition();
}

bool SceneIs(const char* name) {
    return Engine::SceneManager::GetActiveScene().name() == name;
}

void BM_TitleTapToMainScene(benchmark::State& state) {
    Engine::Debug::SetQuiet(true);
    // Both directories are declared before the server, so they are destroyed after it: the process
    // is gone before its files are removed.
    PawmarkServerTest::TempDir serverDir;
    PawmarkServerTest::TempDir clientDir;
    const std::string resources = Pawmark::Testing::ShippedResourceRoot().string();
    PawmarkServerTest::ServerProcess server(serverDir.Path() + "/server", resources);
    server.Start();

    Engine::World::Reset();
    Pawmark::Testing::ForgetCoreManagers();
    Engine::Application::SetRunning(true);
    // The preference path moves into the temporary directory before the value below is written,
    // which keeps the run off a player's own preferences.
    Engine::PlayerPrefs::SetFilePath(clientDir.Path() + "/prefs.json");
    Engine::PlayerPrefs::SetInt(BasicConstants::PREF_KEY_AGREE_TERM, 1);
    Widgets::WidgetsRegistration::RegisterAll();
    Pawmark::Scene::SceneComponents::Register();
    Pawmark::Scene::ClientSettings settings;
    // Port and CA path are read from the server, so it has to be started before this block.
    settings.serverHost = "127.0.0.1";
    settings.serverPort = server.Port();
    settings.caFile = server.CaPath();
    settings.resourceRoot = resources;
    settings.dataDirectory = clientDir.Path() + "/data";
    settings.windowWidth = 720;
    settings.windowHeight = 1280;
    settings.Apply();
    settings.InstallWebBackend();

    // One account, made through the title scene once.
    Engine::SceneManager::LoadScene("TitleScene");
    // The process id keeps the name short and different between runs: process 123456 signs up as
    // "bench3456".
    Pawmark::Processor::LoginProcessor::Instance()->SignUp("bench" + std::to_string(::getpid() % 10000));
    // Sign-up finishes over later frames. The stored user id file is the sign that it is done, and
    // the login in each timed pass depends on that account.
    if (!StepUntil([] {
            return FileHelper::ReadStringFromFileOnStorage(BasicConstants::USER_ID_FILE_NAME,
                                                           BasicConstants::FILE_EXTENSION)
                .has_value();
        })) {
        state.SkipWithError("the account was not created");
        return;
    }

    for (auto _ : state) {
        // Going back to the title and finding the tap point are kept out of the measured time.
        state.PauseTiming();
        Engine::SceneManager::LoadScene("TitleScene");
        Engine::World::Step(1.0f / 60.0f);
        Engine::GameObject* start = Engine::GameObject::Find("UI Root/LoginUI/StartText");
        auto* root = Engine::GameObject::Find("UI Root")->GetComponent<Widgets::UIRoot>();
        // A start text that exists but is hidden, itself or through a parent, counts as missing,
        // since a tap on it would measure nothing.
        if (!start || !start->activeInHierarchy()) {
            state.SkipWithError("the title shows no start text");
            break;
        }
        // Taps are given in screen coordinates, so the text's world position is converted through
        // the root.
        const Engine::Vector2 point = root->WorldToScreen(start->transform().position());
        state.ResumeTiming();

        Widgets::UICamera::InjectTap(point);
        if (!StepUntil([] { return SceneIs("MainScene"); })) {
            state.SkipWithError("the main scene did not come up");
            break;
        }
    }
    // Undoes the process-wide setup, so a later benchmark in the same program does not inherit
    // this world, backend or host settings. The server is still running here and ends when the
    // function returns.
    Engine::World::Reset();
    Pawmark::Testing::ForgetCoreManagers();
    Engine::WebRequest::SetBackend(nullptr);
    Engine::WebRequestPump::Uninstall();
    Pawmark::Common::NetworkConstants::ResetSettings();
}
// Real time is needed because much of the wait is for another process, which this thread's CPU
// time would leave out. Ten fixed passes bound the number of full logins.
BENCHMARK(BM_TitleTapToMainScene)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
