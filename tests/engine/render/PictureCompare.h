#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/math/Color.h"
#include "engine/core/math/Color32.h"
#include "engine/core/math/Rect.h"

namespace Engine {
class Texture2D;
}

namespace RenderTest {

// Loose checks of rendered pictures: colour statistics over regions, the box of the pixels that
// match a test, and a coarse comparison with a committed reference. Coordinates are pixels from the
// bottom left, as the textures store them.
//
// References live in tests/engine/render/references/<name>.png. With PAWMARK_UPDATE_REFERENCES=1 in
// the environment, MatchesReference writes the picture as the new reference (and passes). A failing
// comparison, and every Save() call, writes pictures into OutputDir() and prints where.
class PictureCompare {
public:
    using PixelTest = std::function<bool(Engine::Color32)>;

    // The box of pixels passing the test, as a Rect; width 0 when none does.
    static Engine::Rect BoundingBox(const Engine::Texture2D& picture, const PixelTest& test);
    // Share (0..1) of the region's pixels passing the test; the whole picture for an empty region.
    static float Fraction(const Engine::Texture2D& picture, const PixelTest& test, Engine::Rect region = {});
    // The mean colour of the region (the whole picture for an empty region).
    static Engine::Color MeanColor(const Engine::Texture2D& picture, Engine::Rect region = {});

    // Pixel tests.
    // Within tolerance (0..255 per channel, alpha ignored) of a colour.
    static PixelTest Near(Engine::Color32 colour, int tolerance = 24);
    // Further than tolerance from a colour (e.g. "not background").
    static PixelTest Not(Engine::Color32 colour, int tolerance = 24);

    // Compares the picture with the reference on a grid of cells: the mean colour of each cell
    // may differ by at most `tolerance` (0..1 per channel), and up to `outlierCells` cells may
    // differ more. On failure writes <name>.png, <name>.reference.png to OutputDir() and explains
    // in `why`.
    static bool MatchesReference(const Engine::Texture2D& picture, const std::string& name, std::string& why,
                                 int grid = 12, float tolerance = 0.08f, int outlierCells = 2);

    // Writes the picture as OutputDir()/<name>.png and prints the path (for looking at it).
    static std::string Save(const Engine::Texture2D& picture, const std::string& name);
    // $PAWMARK_RENDER_OUTPUT, else <build dir>/render-test-output.
    static std::string OutputDir();
    static std::string ReferenceDir();
};

}  // namespace RenderTest
