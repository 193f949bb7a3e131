// pawmark-bot: the game client without screens, played by a script.
//
//   pawmark-bot --server-host localhost --server-port 8443 --ca-file DATA/tls/ca.pem --data-dir BOTDIR
//               [--store-key-file KEYFILE] [--script FILE | --script -] [--command-timeout 20]
//               [--heartbeat-interval 0.2] [--screenshots] [--verbose]
//
// Every event is a JSON line on standard output; the game's log goes to pawmark-bot.log in the data
// directory (and to standard error with --verbose). The exit status is 0 when no command failed.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/base/BuildInfo.h"
#include "engine/base/Debug.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/app/ClientRegistration.h"
#include "game/purchase/SandboxStoreSettings.h"
#include "game/scene/ClientSettings.h"
#ifdef PAWMARK_BOT_GL
#include "tools/bot/BotGlScreenshot.h"
#endif
#include "tools/bot/BotLineSource.h"
#include "tools/bot/BotReport.h"
#include "tools/bot/BotRunner.h"
#include "tools/bot/BotScript.h"

namespace {

void PrintUsage() {
    std::cout
        << "usage: pawmark-bot [client settings] [--script FILE|-]\n"
           "                   [--command-timeout SECONDS] [--heartbeat-interval SECONDS] [--screenshots]\n"
           "                   [--verbose]\n"
           "client settings: --settings FILE --server-host HOST --server-port N --ca-file FILE\n"
           "                 --resource-root DIR --data-dir DIR --store-key-file FILE\n"
           "script commands:\n";
    for (const PawmarkBot::BotCommandForm& form : PawmarkBot::BotScript::Commands()) {
        std::cout << "  " << form.usage << "\n";
    }
}

int Fail(const std::string& message) {
    std::cerr << "pawmark-bot: " << message << "\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 0;
        }
        if (arg == "--version") {
            std::cout << Engine::BuildInfo::VersionLine("pawmark-bot") << "\n";
            return 0;
        }
    }
    Pawmark::Scene::ClientSettings settings;
    std::string error;
    const std::optional<std::vector<std::string>> rest = settings.ParseArguments(args, error);
    if (!rest) return Fail(error);
    if (const std::string problem = settings.CheckFiles(); !problem.empty()) return Fail(problem);
    settings.headless = true;

    std::string scriptPath = "-";
    bool verbose = false;
    bool drawFromStart = false;
    PawmarkBot::BotRunner::Options options;
    for (size_t i = 0; i < rest->size(); ++i) {
        const std::string& arg = (*rest)[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= rest->size()) return false;
            out = (*rest)[++i];
            return true;
        };
        std::string text;
        if (arg == "--script") {
            if (!value(scriptPath)) return Fail("--script needs a file or -");
        } else if (arg == "--command-timeout" || arg == "--heartbeat-interval") {
            if (!value(text)) return Fail(arg + " needs a number of seconds");
            const std::optional<double> seconds = PawmarkBot::BotScript::ParseSeconds(text);
            if (!seconds || *seconds <= 0) return Fail(arg + " needs a positive number of seconds");
            if (arg == "--command-timeout") options.commandTimeout = *seconds;
            if (arg == "--heartbeat-interval") options.heartbeatInterval = static_cast<float>(*seconds);
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--screenshots") {
            drawFromStart = true;
        } else {
            return Fail("unknown argument \"" + arg + "\" (see --help)");
        }
    }

    std::unique_ptr<PawmarkBot::BotLineSource> lines;
    if (scriptPath == "-") {
        lines = PawmarkBot::BotLineSource::FromStream(std::cin);
    } else {
        std::ifstream file(scriptPath);
        if (!file) return Fail("cannot read the script " + scriptPath);
        std::vector<std::string> scriptLines;
        for (std::string line; std::getline(file, line);) scriptLines.push_back(line);
        // The whole file is checked first: a mistake on a late line must not leave the early ones done
        // on the server.
        std::string mistakes;
        for (size_t i = 0; i < scriptLines.size(); ++i) {
            std::string lineError;
            const std::optional<PawmarkBot::BotCommand> parsed =
                PawmarkBot::BotScript::ParseLine(scriptLines[i], i + 1, lineError);
            if (lineError.empty() && parsed) lineError = PawmarkBot::BotScript::CheckWords(*parsed);
            if (!lineError.empty())
                mistakes += "\n  " + scriptPath + ":" + std::to_string(i + 1) + ": " + lineError;
        }
        if (!mistakes.empty()) return Fail("the script " + scriptPath + " was not run:" + mistakes);
        lines = PawmarkBot::BotLineSource::FromLines(std::move(scriptLines));
    }

    settings.Apply();
    // Each bot keeps its account files, preferences and log in its own data directory.
    const std::string dataDir = Engine::Application::persistentDataPath();
    // Checked before any command, so that no account is made whose key could not be saved.
    if (const std::string problem = Pawmark::Scene::ClientSettings::PrepareDataDirectory(dataDir);
        !problem.empty()) {
        return Fail(problem);
    }
    Engine::PlayerPrefs::SetFilePath(dataDir + "/prefs.json");
    Engine::Debug::SetLogFile(dataDir + "/pawmark-bot.log");
    Engine::Debug::SetQuiet(!verbose);
    Engine::Application::SetSystemLanguage(Engine::SystemLanguage::English);
    // The settings load the store key; a named key file that gave no key is a mistake to report.
    if (!settings.storeKeyFile.empty() && !Pawmark::Purchase::SandboxStoreSettings::HasStorePrivateKey()) {
        return Fail("cannot read a store key from " + settings.storeKeyFile);
    }
    settings.InstallWebBackend();
    // The same scenes as the game's client: engine parts, cats and scene components.
    Pawmark::App::ClientRegistration::RegisterAll();

    PawmarkBot::BotReport report(std::cout);
    Engine::GameObject* botObject = Engine::GameObject::Create("PawmarkBot");
    Engine::GameObject::DontDestroyOnLoad(botObject);
    auto* runner = botObject->AddComponent<PawmarkBot::BotRunner>();
    runner->Configure(&report, std::move(lines), options);
#ifdef PAWMARK_BOT_GL
    // Pictures at the window size; with --screenshots the GL screen is there from the first scene, so
    // that the cats' thumbnails are drawn, else it is made by the first screenshot command.
    auto screenshot =
        PawmarkBot::BotGlScreenshot::Create(settings.windowWidth, settings.windowHeight, drawFromStart);
    if (!screenshot) return Fail("--screenshots needs headless OpenGL (see " + dataDir + "/pawmark-bot.log)");
    runner->Screens().SetScreenshot(std::move(screenshot));
#else
    if (drawFromStart) return Fail("this pawmark-bot was built without headless GL");
#endif
    // The game logs a request that got no reply; its reason also goes to standard error and the events,
    // not only to the log file.
    Engine::Debug::SetSink([runner](bool, std::string_view line) {
        constexpr std::string_view kNetworkError = "Network Error: ";
        if (line.substr(0, kNetworkError.size()) != kNetworkError) return;
        const std::string reason(line.substr(kNetworkError.size()));
        // An HTTP error status is the server's refusal, shown by the game as an error popup.
        if (reason.rfind("HTTP/", 0) == 0) return;
        std::cerr << "pawmark-bot: network error: " << reason << std::endl;
        runner->ReportNetworkError(reason);
    });

    // The splash video has no place without a screen; the bot starts at the title.
    if (!Engine::SceneManager::LoadScene("TitleScene")) return Fail("cannot load the title scene");
    Engine::World::Run(100);
    const int failed = runner->FailedCount();
    const size_t unexpected = runner->UnexpectedErrorCount();
    std::cout.flush();
    if (unexpected > 0) {
        std::cerr
            << "pawmark-bot: " << unexpected
            << " error popup(s) or refusal(s) that the script did not expect (expect error CODE answers one)"
            << std::endl;
    }
    // The standard-input reader may still be blocked in a read: leave without waiting for it.
    std::_Exit(failed > 0 || unexpected > 0 ? 1 : 0);
}
