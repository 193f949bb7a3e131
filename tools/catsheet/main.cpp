// pawmark-catsheet: draws cats of every grade and fur, in several poses, into one PNG through the
// game's own models, recipe and shader (headless GL), for people to look at.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/BuildInfo.h"
#include "engine/base/Debug.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/gl/HeadlessRenderer.h"
#include "engine/text/TextBackend.h"
#include "engine/text/ft/FreeTypeTextBackend.h"
#include "game/app/ClientRegistration.h"
#include "game/resource/ResourceManager.h"
#include "tools/catsheet/CatSheet.h"
#include "tools/catsheet/MainScenePreview.h"
#include "widgets/UIRenderer.h"

namespace {

// The caller picks the stream: standard output when help was asked for, standard error after a bad
// argument.
void Usage(std::FILE* out) {
    std::fprintf(
        out,
        "usage: pawmark-catsheet [--out FILE] [--columns N] [--cell WIDTHxHEIGHT] [--resource-root DIR]\n"
        "  --out FILE            the PNG to write (default docs/cats.png)\n"
        "  --columns N           cats per row (default 6)\n"
        "  --cell WxH            pixels per cat (default 216x384)\n"
        "  --resource-root DIR   the game's resources (default: found beside the program)\n"
        "  --version, --help\n");
}

// Both numbers must be read, so "216" alone is refused, and each must lie from 16 to 2048
// inclusive. w and h may already be overwritten when this returns false; the caller then exits
// without using them.
bool ParseCell(const std::string& text, int& w, int& h) {
    return std::sscanf(text.c_str(), "%dx%d", &w, &h) == 2 && w >= 16 && h >= 16 && w <= 2048 && h <= 2048;
}

}  // namespace

// Exit status 0 means the picture was written or help or the version was printed, 1 that drawing
// failed, and 2 that an argument was bad.
int main(int argc, char** argv) {
    std::string out = "docs/cats.png";
    std::string root;
    std::string mainScene;
    int columns = 6;
    int cellWidth = 216;
    int cellHeight = 384;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but stands last matches none of its branches and falls
        // through to the error at the end, which is why that message says "unknown or incomplete".
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("%s\n", Engine::BuildInfo::VersionLine("pawmark-catsheet").c_str());
            return 0;
        } else if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else if (arg == "--columns" && hasValue) {
            // atoi gives 0 for text that is not a number, and the lower bound then refuses it.
            columns = std::atoi(argv[++i]);
            if (columns < 1 || columns > 32) {
                std::fprintf(stderr, "pawmark-catsheet: --columns takes 1 to 32\n");
                return 2;
            }
        } else if (arg == "--cell" && hasValue) {
            if (!ParseCell(argv[++i], cellWidth, cellHeight)) {
                std::fprintf(stderr, "pawmark-catsheet: --cell takes WIDTHxHEIGHT, 16 to 2048 pixels each\n");
                return 2;
            }
        } else if (arg == "--main-scene" && hasValue) {
            mainScene = argv[++i];
        } else if (arg == "--resource-root" && hasValue) {
            root = argv[++i];
        } else {
            std::fprintf(stderr, "pawmark-catsheet: unknown or incomplete argument \"%s\"\n", arg.c_str());
            Usage(stderr);
            return 2;
        }
    }

    Engine::Debug::SetQuiet(false);
    // The root has to be set before the resource manager is first used below, since that is when
    // the tables are read from it.
    if (!root.empty()) Engine::Resources::SetRoot(root);
    Engine::Application::SetRunning(true);
    Pawmark::App::ClientRegistration::RegisterAll();
    Pawmark::Resource::ResourceManager::Instance();

    // This mode replaces the sheet: it draws one 540 by 960 picture of the main scene and ignores
    // the column, cell and --out settings.
    if (!mainScene.empty()) {
        auto screen = Engine::HeadlessRenderer::Create(540, 960);
        // The interface over the room, drawn as the client draws it.
        if (auto text = Engine::FreeTypeTextBackend::Create()) Engine::TextBackend::SetCurrent(text);
        Widgets::UIRenderer::Install();
        // Build runs only when there is a screen to draw on. It needs no FreshWorld here, because
        // the process has just started and registration was done above.
        bool shot = screen && Pawmark::Tools::MainScenePreview::Build();
        if (shot) {
            // 90 frames of 1/60 second let the scene run for 1.5 seconds before the picture is
            // taken.
            Pawmark::Tools::MainScenePreview::Step(90);
            screen->RenderFrame();
            shot = screen->WritePng(mainScene);
        }
        if (!shot) std::fprintf(stderr, "pawmark-catsheet: the main scene could not be drawn\n");
        // Taken down in reverse: the world's objects go first, while the interface renderer, the
        // text backend and the GL screen they may use still exist, and the screen goes last.
        Engine::World::Reset();
        Widgets::UIRenderer::Uninstall();
        Engine::TextBackend::SetCurrent(nullptr);
        screen.reset();
        return shot ? 0 : 1;
    }
    const bool ok = Pawmark::Tools::CatSheet::Render(Pawmark::Tools::CatSheet::StandardCells(), columns,
                                                     cellWidth, cellHeight, out);
    Engine::World::Reset();
    return ok ? 0 : 1;
}
