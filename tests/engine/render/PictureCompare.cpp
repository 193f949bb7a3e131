/*
 * Judges rendered pictures by loose pixel statistics instead of exact equality. Near and Not build
 * predicates that BoundingBox and Fraction run on each pixel they visit, while Fraction and
 * MeanColor limit their work to a region through the same clipping step. The reference comparison
 * averages matching cells of two pictures with MeanColor, so small differences inside a cell even
 * out. No state is kept between calls; the environment is read anew each time to pick the output
 * directory and to decide whether a reference is rewritten.
 */
#include "tests/engine/render/PictureCompare.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/render/Texture2D.h"

namespace RenderTest {

using Engine::Color;
using Engine::Color32;
using Engine::Rect;
using Engine::Texture2D;

namespace {
// Half-open pixel range: x0 and y0 are inside, x1 and y1 are one past the end.
struct Box {
    int x0, y0, x1, y1;
};
// Turns a region into pixel loops that stay inside the picture. Fractions are cut off, and both
// ends are clamped, so on a picture 96 wide a region from x 90 with width 10 covers 90 to 95, and
// one starting at 100 becomes an empty box. Only a region without width or height means the whole
// picture.
Box Clip(const Texture2D& t, Rect r) {
    if (r.width <= 0 || r.height <= 0) return {0, 0, t.width(), t.height()};
    return {std::clamp(static_cast<int>(r.x), 0, t.width()), std::clamp(static_cast<int>(r.y), 0, t.height()),
            std::clamp(static_cast<int>(r.x + r.width), 0, t.width()),
            std::clamp(static_cast<int>(r.y + r.height), 0, t.height())};
}
// The largest difference of a single channel, not the sum: (10, 20, 30) against (14, 20, 0) gives
// 30.
int Distance(Color32 a, Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}
// Does not create directories, so callers do that first. A file that cannot be opened also gives
// false, since writing to it leaves the stream in a failed state.
bool WriteBytes(const std::string& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
}  // namespace

Rect PictureCompare::BoundingBox(const Texture2D& picture, const PixelTest& test) {
    // Starts inside out, so the first matching pixel sets all four edges, and x1 still being -1
    // afterwards means that nothing matched.
    int x0 = picture.width(), y0 = picture.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (test(picture.GetPixel(x, y))) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    // Both edges are matching pixels, hence the + 1: a single hit at (5, 7) gives a box of 1 by 1.
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
            static_cast<float>(y1 - y0 + 1)};
}

float PictureCompare::Fraction(const Texture2D& picture, const PixelTest& test, Rect region) {
    Box b = Clip(picture, region);
    long total = 0, hits = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            ++total;
            hits += test(picture.GetPixel(x, y)) ? 1 : 0;
        }
    // A region wholly outside the picture has no pixels and counts as 0 instead of dividing by
    // zero.
    return total ? static_cast<float>(hits) / static_cast<float>(total) : 0.0f;
}

Color PictureCompare::MeanColor(const Texture2D& picture, Rect region) {
    Box b = Clip(picture, region);
    double sum[4] = {0, 0, 0, 0};
    long n = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            Color32 c = picture.GetPixel(x, y);
            sum[0] += c.r;
            sum[1] += c.g;
            sum[2] += c.b;
            sum[3] += c.a;
            ++n;
        }
    if (!n) return {0, 0, 0, 0};
    // The sums are on the 0..255 scale of the pixels; dividing by the count and by 255 gives the
    // 0..1 range of Color.
    auto f = [&](int i) { return static_cast<float>(sum[i] / n / 255.0); };
    return {f(0), f(1), f(2), f(3)};
}

PictureCompare::PixelTest PictureCompare::Near(Color32 colour, int tolerance) {
    // Captures by value, so the test can be kept after this call returns.
    return [colour, tolerance](Color32 c) { return Distance(c, colour) <= tolerance; };
}

PictureCompare::PixelTest PictureCompare::Not(Color32 colour, int tolerance) {
    // The exact opposite of Near with the same arguments: a pixel at exactly the tolerance passes
    // Near and fails here.
    return [colour, tolerance](Color32 c) { return Distance(c, colour) > tolerance; };
}

std::string PictureCompare::OutputDir() {
    const char* env = std::getenv("PAWMARK_RENDER_OUTPUT");
    // A variable that is set but empty counts as unset.
    std::string dir = env && *env ? env : PAWMARK_RENDER_TEST_OUTPUT;
    std::filesystem::create_directories(dir);
    return dir;
}

std::string PictureCompare::ReferenceDir() {
    return PAWMARK_RENDER_REFERENCE_DIR;
}

std::string PictureCompare::Save(const Texture2D& picture, const std::string& name) {
    std::string file = OutputDir() + "/" + name + ".png";
    if (WriteBytes(file, picture.EncodeToPNG())) std::printf("picture written: %s\n", file.c_str());
    // The path is returned even if writing failed; the printed line appears only after a
    // successful write.
    return file;
}

bool PictureCompare::MatchesReference(const Texture2D& picture, const std::string& name, std::string& why,
                                      int grid, float tolerance, int outlierCells) {
    std::string refFile = ReferenceDir() + "/" + name + ".png";
    const char* update = std::getenv("PAWMARK_UPDATE_REFERENCES");
    // Only the exact value "1" switches to writing; any other value still compares.
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(ReferenceDir());
        if (!WriteBytes(refFile, picture.EncodeToPNG())) {
            why = "cannot write reference " + refFile;
            return false;
        }
        std::printf("reference written: %s\n", refFile.c_str());
        return true;
    }
    // Saves the picture first because the message quotes its path, and returns false so that
    // callers can write return fail(...).
    auto fail = [&](std::string text) {
        std::string seen = Save(picture, name);
        why = std::move(text) + " (picture seen: " + seen + ", reference: " + refFile + ")";
        return false;
    };
    auto reference = Texture2D::LoadFromFile(refFile);
    if (!reference) return fail("no reference; regenerate with PAWMARK_UPDATE_REFERENCES=1");
    // The same cell rectangles are applied to both pictures, so their sizes must agree before any
    // cell is compared.
    if (reference->width() != picture.width() || reference->height() != picture.height())
        return fail("size " + std::to_string(picture.width()) + "x" + std::to_string(picture.height()) +
                    " differs from the reference's " + std::to_string(reference->width()) + "x" +
                    std::to_string(reference->height()));
    int outliers = 0;
    float worst = 0;
    float cw = static_cast<float>(picture.width()) / grid, ch = static_cast<float>(picture.height()) / grid;
    for (int gy = 0; gy < grid; ++gy)
        for (int gx = 0; gx < grid; ++gx) {
            // Cells may start at fractions of a pixel, which Clip cuts off. The minimum of 1
            // matters for pictures smaller than the grid: at 6 pixels and 12 cells a cell is 0.5
            // wide, and without it the first would truncate to no pixels.
            Rect cell(gx * cw, gy * ch, std::max(1.0f, cw), std::max(1.0f, ch));
            Color a = MeanColor(picture, cell), b = MeanColor(*reference, cell);
            float d = std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
            worst = std::max(worst, d);
            if (d > tolerance) ++outliers;
        }
    // With the default grid of 12 there are 144 cells; two may exceed the tolerance, and a third
    // fails the comparison.
    if (outliers > outlierCells) {
        Save(*reference, name + ".reference");
        return fail(std::to_string(outliers) + " of " + std::to_string(grid * grid) +
                    " cells differ by more than " + std::to_string(tolerance) + " (worst " +
                    std::to_string(worst) + ")");
    }
    return true;
}

}  // namespace RenderTest
