/*
 * Checks the FreeType text backend against the Nanum fonts installed on the machine: which file a
 * font name leads to, the measures and kerning read from it, and the glyph bitmaps packed into the
 * atlas. The fixture gives each test a new backend with its own atlas and collects log lines from
 * before the backend is created, so a test can assert on exactly what was logged. Glyph tests
 * compare pointers and page versions to see caching, and count inked atlas pixels to judge what
 * was drawn.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/core/Resources.h"
#include "engine/text/ft/FreeTypeTextBackend.h"

namespace {

using Engine::FreeTypeTextBackend;

class FreeTypeTextBackendTest : public ::testing::Test {
protected:
    // The sink goes in before Create, so lines logged while the backend starts up are collected
    // too. A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override {
        Engine::Debug::SetQuiet(true);
        // The lambda holds this, so it must not outlive the fixture; TearDown puts the previous
        // sink back. Each line arrives as a view and is copied into a string to keep it.
        _previous = Engine::Debug::SetSink([this](bool, std::string_view line) { logs.emplace_back(line); });
        backend = FreeTypeTextBackend::Create(256, 4);
        ASSERT_TRUE(backend) << "fonts-nanum must be installed (scripts/install-deps.sh)";
    }
    void TearDown() override {
        Engine::Debug::SetSink(_previous);
        Engine::Debug::SetQuiet(false);
    }

    // Pixels of a glyph's bitmap with any coverage.
    int Ink(const Engine::Glyph& glyph) const {
        // The atlas page is one row-major array, so a glyph's rows lie a whole page width apart.
        // With a page size of 256 and a glyph at (10, 2), its pixel (3, 1) is entry (2 + 1) * 256
        // + 10 + 3 = 781. Only values above 64 count, which leaves out faint edge pixels.
        const auto& page = backend->atlas().pages()[static_cast<size_t>(glyph.location.page)].pixels;
        const int size = backend->atlas().pageSize();
        int ink = 0;
        for (int y = 0; y < glyph.location.height; ++y)
            for (int x = 0; x < glyph.location.width; ++x)
                ink += page[static_cast<size_t>((glyph.location.y + y) * size + glyph.location.x + x)] > 64;
        return ink;
    }

    std::shared_ptr<FreeTypeTextBackend> backend;
    std::vector<std::string> logs;

private:
    Engine::Debug::Sink _previous;
};

static std::string FileName(const std::string& path) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string comes
    // back.
    return path.substr(path.find_last_of('/') + 1);
}

TEST_F(FreeTypeTextBackendTest, FontNamesMapToNanumFaces) {
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"Fonts/NanumGothic", "NanumGothic.ttf"},
        {"NanumGothic", "NanumGothic.ttf"},
        {"NanumGothic Bold", "NanumGothicBold.ttf"},
        {"Fonts/NanumGothicBold", "NanumGothicBold.ttf"},
        {"NanumSquareRound", "NanumSquareRoundR.ttf"},
        {"Fonts/NanumSquareRound-Bold", "NanumSquareRoundB.ttf"},
        {"", "NanumGothic.ttf"},
    };
    for (const auto& c : cases) EXPECT_EQ(FileName(backend->FileFor(c.name)), c.file) << c.name;
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(logs.empty()) << logs.front();
}

TEST_F(FreeTypeTextBackendTest, AFontFileUnderTheResourceRootComesFirst) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path root = fs::temp_directory_path() / ("pawmark-fonts-" + std::to_string(::getpid()));
    fs::create_directories(root / "Fonts");
    // The copy gets a name that differs from the installed file's, so the path expected below can
    // only come from the resource root.
    fs::copy_file(backend->FileFor("NanumSquareRound"), root / "Fonts" / "Rounded.ttf");
    const std::string previous = Engine::Resources::Root();
    Engine::Resources::SetRoot(root.string());
    EXPECT_EQ(backend->FileFor("Fonts/Rounded"), (root / "Fonts" / "Rounded.ttf").string());
    EXPECT_TRUE(logs.empty());
    // The root is shared by the whole process. The checks above are EXPECTs, so a failed one still
    // reaches this restore and the cleanup.
    Engine::Resources::SetRoot(previous);
    fs::remove_all(root);
}

TEST_F(FreeTypeTextBackendTest, AnUnknownFontDrawsInNanumGothicWithOneLogLine) {
    EXPECT_EQ(FileName(backend->FileFor("Fonts/Comic")), "NanumGothic.ttf");
    backend->Advance("Fonts/Comic", 20, U'a');
    backend->GetGlyph("Fonts/Comic", 20, U'a');
    // Three calls have used the unknown name by now, yet only the first may log. ASSERT guards the
    // logs[0] below.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("Fonts/Comic"), std::string::npos);
}

TEST_F(FreeTypeTextBackendTest, MeasuresAreTheFontsAndScaleWithTheSize) {
    const float hangul = backend->Advance("NanumGothic", 20, U'한');
    const float narrow = backend->Advance("NanumGothic", 20, U'i');
    const float wide = backend->Advance("NanumGothic", 20, U'W');
    EXPECT_GT(hangul, 14.0f);
    EXPECT_LT(hangul, 24.0f);
    EXPECT_LT(narrow, wide);
    EXPECT_LT(wide, hangul + 4.0f);
    // Advances must not be rounded to whole pixels: 10.3 at size 20 has to give 20.6 at 40, while
    // rounding would give 10 and 21.
    EXPECT_FLOAT_EQ(backend->Advance("NanumGothic", 40, U'W'), 2.0f * wide);
    EXPECT_EQ(backend->Advance("NanumGothic", 20, U'\n'), 0.0f);

    const Engine::FontLineMetrics m = backend->LineMetrics("NanumGothic", 20);
    EXPECT_GT(m.ascender, 10.0f);
    EXPECT_LT(m.descender, 0.0f);
    // The descender is negative, so subtracting it adds the depth below the baseline: 18 and -5
    // would make 23.
    EXPECT_FLOAT_EQ(m.lineHeight, m.ascender - m.descender);
    EXPECT_GE(m.lineHeight, 20.0f);
    EXPECT_LT(m.lineHeight, 30.0f);
    // The bold face draws heavier strokes than the regular one.
    const Engine::Glyph* regular = backend->GetGlyph("NanumGothic", 28, U'W');
    const Engine::Glyph* bold = backend->GetGlyph("NanumGothicBold", 28, U'W');
    ASSERT_TRUE(regular && bold);
    EXPECT_GT(Ink(*bold), Ink(*regular) * 5 / 4);
}

TEST_F(FreeTypeTextBackendTest, PairKerningComesFromTheFont) {
    // Kerning is zero for a pair the font does not adjust, and the same at any scale.
    EXPECT_EQ(backend->Kerning("NanumGothic", 20, U'1', U'1'), 0.0f);
    float strongest = 0.0f;
    for (const char* pair : {"AV", "AW", "To", "Ty", "LT", "Yo", "VA", "P."}) {
        const float k = backend->Kerning("NanumGothic", 20, static_cast<char32_t>(pair[0]),
                                         static_cast<char32_t>(pair[1]));
        EXPECT_FLOAT_EQ(backend->Kerning("NanumGothic", 40, static_cast<char32_t>(pair[0]),
                                         static_cast<char32_t>(pair[1])),
                        2.0f * k);
        // Keeps the most negative kerning. A pair the font leaves alone gives 0, which also passes
        // the doubling check, so one kerned pair is enough.
        strongest = std::min(strongest, k);
    }
    EXPECT_LT(strongest, 0.0f) << "NanumGothic kerns at least one classic Latin pair";
}

TEST_F(FreeTypeTextBackendTest, GlyphsAreRasterisedOnceAndMissingOnesAreTheBox) {
    const Engine::Glyph* han = backend->GetGlyph("NanumGothic", 28, U'한');
    ASSERT_NE(han, nullptr);
    EXPECT_TRUE(han->found);
    EXPECT_EQ(han->rasterSize, 28);
    EXPECT_GT(Ink(*han), 60);
    EXPECT_GT(han->bearingY, 15.0f);
    // The atlas is new for this test, so its first glyph is on page 0.
    const uint32_t version = backend->atlas().pages()[0].version;
    EXPECT_EQ(backend->GetGlyph("NanumGothic", 28, U'한'), han);
    EXPECT_EQ(backend->atlas().pages()[0].version, version) << "a cached glyph is not packed again";
    EXPECT_NE(backend->GetGlyph("NanumGothic", 14, U'한'), han) << "another size is another glyph";

    // The outline glyph is the glyph grown by the stroke on every side, in its own atlas place.
    const Engine::Glyph* grown = backend->GetOutlineGlyph("NanumGothic", 28, U'한', 3);
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, han);
    // A stroke of 3 adds 3 pixels on both sides, hence 6 in width and height, while the left edge
    // moves 3 left and the top 3 up. The tolerances absorb rounding to whole pixels.
    EXPECT_NEAR(grown->location.width, han->location.width + 6, 2);
    EXPECT_NEAR(grown->location.height, han->location.height + 6, 2);
    EXPECT_NEAR(grown->bearingX, han->bearingX - 3, 1);
    EXPECT_NEAR(grown->bearingY, han->bearingY + 3, 1);
    EXPECT_GT(Ink(*grown), Ink(*han) * 3 / 2);
    EXPECT_EQ(backend->GetOutlineGlyph("NanumGothic", 28, U'한', 3), grown);

    // Characters with nothing to draw give null, unlike a missing character, which gives a real
    // glyph with found set to false.
    EXPECT_EQ(backend->GetGlyph("NanumGothic", 28, U' '), nullptr);
    EXPECT_EQ(backend->GetGlyph("NanumGothic", 28, U'\n'), nullptr);
    // A private-use character is not in the font: it draws as the font's missing-glyph box.
    const Engine::Glyph* missing = backend->GetGlyph("NanumGothic", 28, U'\uE123');
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->found);
    EXPECT_GT(Ink(*missing), 10);
}

}  // namespace
