#pragma once

#include <memory>
#include <string>

#include "tools/bot/BotScreenshot.h"

namespace Engine {
class HeadlessRenderer;
}

namespace PawmarkBot {

// Screenshots through headless GL at the screen's size, drawn as the client draws: every camera of
// the scene, then the widget overlay with real fonts. The renderer is made at once (so that the cats'
// thumbnails are drawn from the start) or on the first picture; in the second case the picture waits
// two frames, so that labels laid out with the fonts' real widths are what it shows.
class BotGlScreenshot : public BotScreenshot {
public:
    // Null (and a log line) when there is no headless GL here and `now` asks for it at once.
    static std::unique_ptr<BotGlScreenshot> Create(int width, int height, bool now);
    ~BotGlScreenshot() override;

    void Take(const std::string& file, Done done) override;

private:
    BotGlScreenshot(int width, int height);
    bool EnsureRenderer(std::string& error);
    void AtEndOfFrame();

    int _width;
    int _height;
    std::unique_ptr<Engine::HeadlessRenderer> _renderer;
    int _hook = -1;
    std::string _file;
    Done _done;
    int _settleFrames = 0;
};

}  // namespace PawmarkBot
