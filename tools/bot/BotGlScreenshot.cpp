#include "tools/bot/BotGlScreenshot.h"

#include <filesystem>

#include "engine/core/World.h"
#include "engine/render/gl/HeadlessRenderer.h"
#include "engine/text/TextBackend.h"
#include "engine/text/ft/FreeTypeTextBackend.h"
#include "widgets/UIRenderer.h"

namespace PawmarkBot {

namespace {
// Frames a picture waits after the renderer and fonts arrived: one to lay labels out again with the
// fonts' widths, one for the interface to settle on them.
constexpr int kSettleFrames = 2;
}  // namespace

BotGlScreenshot::BotGlScreenshot(int width, int height) : _width(width), _height(height) {}

std::unique_ptr<BotGlScreenshot> BotGlScreenshot::Create(int width, int height, bool now) {
    std::unique_ptr<BotGlScreenshot> screenshot(new BotGlScreenshot(width, height));
    std::string error;
    if (now && !screenshot->EnsureRenderer(error)) return nullptr;
    // Made before the first scene: nothing to settle.
    screenshot->_settleFrames = 0;
    BotGlScreenshot* self = screenshot.get();
    screenshot->_hook =
        Engine::World::AddFrameHook(Engine::World::Phase::EndOfFrame, [self] { self->AtEndOfFrame(); });
    return screenshot;
}

BotGlScreenshot::~BotGlScreenshot() {
    if (_hook >= 0) Engine::World::RemoveFrameHook(_hook);
    if (_renderer) {
        Widgets::UIRenderer::Uninstall();
        Engine::TextBackend::SetCurrent(nullptr);
    }
}

bool BotGlScreenshot::EnsureRenderer(std::string& error) {
    if (_renderer) return true;
    _renderer = Engine::HeadlessRenderer::Create(_width, _height);
    if (!_renderer) {
        error = "no headless OpenGL here (see the bot's log)";
        return false;
    }
    // The client's drawing: real fonts for the labels (so they measure as they are drawn).
    if (auto text = Engine::FreeTypeTextBackend::Create()) Engine::TextBackend::SetCurrent(text);
    Widgets::UIRenderer::Install();
    _settleFrames = kSettleFrames;
    return true;
}

void BotGlScreenshot::Take(const std::string& file, Done done) {
    std::string error;
    if (!EnsureRenderer(error)) {
        done(false, error);
        return;
    }
    _file = file;
    _done = std::move(done);
}

void BotGlScreenshot::AtEndOfFrame() {
    if (!_done) return;
    if (_settleFrames > 0) {
        --_settleFrames;
        return;
    }
    Done done = std::move(_done);
    _done = nullptr;
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::path(_file).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    _renderer->RenderFrame();
    if (!_renderer->WritePng(_file)) {
        done(false, "cannot write the screenshot " + _file);
        return;
    }
    done(true, "");
}

}  // namespace PawmarkBot
