#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Resources.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/core/EngineTestFixture.h"

namespace {

using namespace Engine;

class TextureTest : public EngineTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RenderRegistration::RegisterAll();
    }
    void WriteBytes(const std::string& relative, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(
            std::filesystem::path(dir() + "/Resources/" + relative).parent_path());
        std::ofstream(dir() + "/Resources/" + relative, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

// A PNG made by EncodeToPNG reads back to the same pixels, bottom row first, through the ".png"
// resource loader.
TEST_F(TextureTest, PngRoundTripThroughResources) {
    Texture2D t(3, 2);
    t.SetPixel(0, 0, {255, 0, 0, 255});  // bottom left
    t.SetPixel(2, 1, {0, 0, 255, 128});  // top right, half transparent
    t.SetPixel(1, 1, {10, 20, 30, 255});
    auto png = t.EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    WriteBytes("Textures/t.png", png);

    auto loaded = Resources::Load<Texture2D>("Textures/t");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), 3);
    EXPECT_EQ(loaded->height(), 2);
    EXPECT_EQ(loaded->GetPixels32(), t.GetPixels32());
    EXPECT_EQ(loaded->name(), "Textures/t");
}

// Unreadable images give a log line and nothing, never a crash, and leave a texture as it was.
TEST_F(TextureTest, BadImagesAreLoggedAndRefused) {
    Texture2D good(2, 2);
    good.SetPixel(0, 0, {1, 2, 3, 4});
    auto png = good.EncodeToPNG();
    std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    std::vector<uint8_t> garbage = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    for (const auto& bytes : {truncated, garbage, std::vector<uint8_t>{}}) {
        Texture2D t(1, 1);
        t.SetPixel(0, 0, {9, 9, 9, 9});
        EXPECT_FALSE(t.LoadImage(bytes));
        EXPECT_EQ(t.width(), 1);
        EXPECT_EQ(t.GetPixel(0, 0), Color32(9, 9, 9, 9));
    }
    WriteBytes("Textures/bad.png", garbage);
    errors.clear();
    EXPECT_FALSE(Resources::Load<Texture2D>("Textures/bad"));
    EXPECT_TRUE(LoggedErrorContaining("Textures/bad"));
    EXPECT_FALSE(Texture2D::LoadFromFile(dir() + "/missing.png"));
}

// Pixels outside the texture read transparent and writes there are dropped; an R8 texture keeps
// one coverage byte; Apply, filter and wrap changes bump the version that refreshes GPU copies.
TEST_F(TextureTest, PixelAccessFormatsAndVersions) {
    Texture2D t(2, 2);
    t.SetPixel(5, 0, {1, 1, 1, 1});
    EXPECT_EQ(t.GetPixel(-1, 0), Color32(0, 0, 0, 0));
    t.SetPixels32({{1, 0, 0, 255}, {2, 0, 0, 255}, {3, 0, 0, 255}, {4, 0, 0, 255}});
    EXPECT_EQ(t.GetPixel(1, 1).r, 4);
    t.SetPixels32({{1, 1, 1, 1}});  // wrong length: ignored
    EXPECT_EQ(t.GetPixel(1, 1).r, 4);
    EXPECT_NEAR(t.GetPixelBilinear(0.5f, 0.5f).r * 255.0f, 2.5f, 0.01f);

    Texture2D r8(4, 1, TextureFormat::R8);
    r8.SetPixel(2, 0, {200, 7, 7, 7});
    EXPECT_EQ(r8.rawData().size(), 4u);
    EXPECT_EQ(r8.GetPixel(2, 0), Color32(200, 200, 200, 200));

    uint64_t v = t.version();
    t.Apply();
    EXPECT_GT(t.version(), v);
    v = t.version();
    t.SetWrapMode(TextureWrapMode::Clamp);
    t.SetFilterMode(FilterMode::Point);
    EXPECT_GT(t.version(), v);
    EXPECT_NE(Texture2D(1, 1).assetId(), Texture2D(1, 1).assetId());
}

// Without a GL backend there is nothing to read from a render texture.
TEST_F(TextureTest, RenderTextureOnNullBackendReadsNothing) {
    RenderTexture rt(72, 128);
    EXPECT_EQ(rt.width(), 72);
    EXPECT_TRUE(rt.ReadPixelsRGBA().empty());
    EXPECT_FALSE(rt.ReadPixels());
}

}  // namespace
