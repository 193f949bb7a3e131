/*
 * Takes one cat through the whole thumbnail path: request, rendering over some frames, a PNG
 * written on a worker, loading it back and checking its pixels. The fixture sets up the GL
 * context, the documents folder, the camera, the light and the cat record before it fetches the
 * manager. Tests then step frames until the callback has arrived, since the result is not ready
 * when the request returns. Teardown waits for the workers before it removes anything they may
 * use.
 */
#include "game/image/ThumnailImageManager.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/base/JsonValue.h"
#include "engine/core/Camera.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/ThreadPool.h"
#include "engine/core/math/Quaternion.h"
#include "engine/render/Light.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/HeadlessRenderer.h"
#include "game/gamedata/CatRecordParser.h"
#include "game/helper/DateTime.h"
#include "tests/game/character/CharacterTestWorld.h"

namespace Pawmark::Image {
namespace {

// Links the cat record, the requests, the callbacks and the file name cat_314.png.
constexpr int32_t kSerial = 314;

// The main scene's thumbnail camera drawing into a headless GL context, a private documents folder
// and one cat of the player's.
class ThumbnailTest : public Testing::CharacterTestWorld {
protected:
    void SetUp() override {
        CharacterTestWorld::SetUp();
        _screen = Engine::HeadlessRenderer::Create(64, 64);
        ASSERT_TRUE(_screen) << "no headless GL (surfaceless EGL on Mesa)";
        // Process id and test name make the folder unique, so test runs side by side do not
        // overwrite each other's pictures. Leftovers under the same name are removed first,
        // because an old picture would make the first load succeed.
        _dir = std::filesystem::temp_directory_path() /
               ("pawmark_thumbnails_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        Engine::Application::SetPersistentDataPath(_dir.string());

        // The camera as the main scene sets it up: orthographic, on the RenderTexture layer only.
        Engine::GameObject* eye = Engine::GameObject::Create(ThumnailImageManager::kCameraName);
        eye->transform().SetPosition(Engine::Vector3(-10.0f, 10.42f, -3.0f));
        auto* camera = eye->AddComponent<Engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(0.56f);
        camera->SetNearClipPlane(0.1f);
        camera->SetFarClipPlane(10.0f);
        // The zero alpha matters to the checks: coverage and the empty corner are both judged by
        // alpha.
        camera->SetBackgroundColor(Engine::Color(0, 0, 0, 0));
        camera->SetCullingMask(1 << CatPresentation::kRenderTextureLayer);

        Engine::GameObject* sun = Engine::GameObject::Create("Directional Light");
        sun->transform().SetRotation(Engine::Quaternion::Euler(42.0f, -32.0f, 0.0f));
        sun->AddComponent<Engine::Light>();

        Engine::JsonValue record = Engine::JsonValue::MakeObject();
        record.Set("cat_serial_index", Engine::JsonValue(int64_t{kSerial}));
        record.Set("generation", Engine::JsonValue(int64_t{1}));
        record.Set("genes", Engine::JsonValue("2|2|1|9|1|7|0|0|3|3|3|1|0"));
        record.Set("owner_user_id", Engine::JsonValue("Nabi"));
        // Taken from the clock, so the feeding time is recent on every run.
        record.Set("last_feed_time", Engine::JsonValue(Helper::DateTime::Now().ToString()));
        record.Set("satiety", Engine::JsonValue(int64_t{20}));
        // The parser returns the serial of the cat it has read; any other result ends the setup
        // here, and the test body is not run.
        ASSERT_EQ(GameData::CatRecordParser::ParseOwnedCat(*GameData::PlayerManager::Instance(), record),
                  kSerial);
        _manager = ThumnailImageManager::Instance();
        ASSERT_NE(_manager, nullptr);
    }
    void TearDown() override {
        // A worker may still be writing a picture, so it has to finish before the world, the GL
        // context and the folder go away. The world is reset while the context still exists.
        Engine::ThreadPool::WaitIdle();
        Engine::World::Reset();
        _screen.reset();
        CharacterTestWorld::TearDown();
        std::filesystem::remove_all(_dir);
    }

    // Steps frames until `done` or five seconds have passed (the file is written on a worker).
    template <class Pred>
    void StepUntil(Pred done) {
        // Running out of time is not reported here; the caller has to assert the outcome
        // afterwards. The steady clock keeps the limit unaffected by changes to the system time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Step();
            // Gives the worker time to write between frames instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    std::unique_ptr<Engine::HeadlessRenderer> _screen;
    std::filesystem::path _dir;
    ThumnailImageManager* _manager = nullptr;
};

TEST_F(ThumbnailTest, RendersOnceStoresAPictureOfTheCatAndReusesIt) {
    std::shared_ptr<Engine::Texture2D> picture;
    // Nothing has been stored yet, so this load must fail; it makes the later success meaningful.
    EXPECT_FALSE(_manager->LoadThumnailImage(kSerial, picture));

    std::vector<int32_t> first;
    std::vector<int32_t> second;
    ASSERT_TRUE(_manager->SaveThumnailImage(kSerial, Common::ListCatType::MY_CAT, nullptr, "",
                                            [&](int32_t serial) { first.push_back(serial); }));
    // The refused request passes a callback of its own, which is expected to stay silent: a false
    // return means that the caller gets no notice through it.
    EXPECT_FALSE(_manager->SaveThumnailImage(kSerial, Common::ListCatType::MY_CAT, nullptr, "",
                                             [&](int32_t serial) { second.push_back(serial); }))
        << "a second request in the same frame waits for the first";
    StepUntil([&] { return !first.empty(); });
    // Two extra frames give a late or repeated callback the chance to show up, and let the render
    // object be destroyed.
    Step(2);
    ASSERT_EQ(first, std::vector<int32_t>{kSerial});
    EXPECT_TRUE(second.empty());
    EXPECT_FALSE(_manager->IsPending(kSerial));
    EXPECT_EQ(Engine::GameObject::Find("RenderTextureObject"), nullptr) << "the render object is gone";

    const std::filesystem::path file = _dir / "Tabbyvale" / ("cat_" + std::to_string(kSerial) + ".png");
    ASSERT_TRUE(std::filesystem::exists(file));
    // The same call that failed at the start now succeeds, because the file exists.
    ASSERT_TRUE(_manager->LoadThumnailImage(kSerial, picture));
    // Setting this environment variable to a path keeps a copy for viewing, since teardown deletes
    // the folder.
    if (const char* keep = std::getenv("PAWMARK_KEEP_THUMBNAIL"))
        std::filesystem::copy_file(file, keep, std::filesystem::copy_options::overwrite_existing);
    // Fatal, because the pixel positions and the share below assume 72 by 128.
    ASSERT_EQ(picture->width(), 72);
    ASSERT_EQ(picture->height(), 128);
    // The cat covers a fair share of the picture and the background stays clear.
    int covered = 0;
    // A pixel counts as covered when its alpha is above half, so faint edge pixels are left out.
    for (const Engine::Color32& c : picture->GetPixels32()) covered += c.a > 128 ? 1 : 0;
    const double share = static_cast<double>(covered) / (72.0 * 128.0);
    // Of 9216 pixels at least 1383 and at most 7372 must be covered. This rejects both an empty
    // picture and one filled to the edges.
    EXPECT_GT(share, 0.15);
    EXPECT_LT(share, 0.8);
    EXPECT_LT(picture->GetPixel(0, 127).a, 16) << "a corner shows no cat";
    // Orange fur: red well above blue in the middle of the picture.
    const Engine::Color32 middle = picture->GetPixel(36, 64);
    // The margin of 40 keeps a grey or nearly grey pixel from passing as orange.
    EXPECT_GT(static_cast<int>(middle.r), static_cast<int>(middle.b) + 40);
}

TEST_F(ThumbnailTest, AnEmptyFileCountsAsMissing) {
    std::filesystem::create_directories(_dir / "Tabbyvale");
    // Opening and closing the stream leaves a file of zero bytes. The folder has to be made first,
    // because a stream does not create directories.
    std::ofstream(_dir / "Tabbyvale" / ("cat_" + std::to_string(kSerial) + ".png")).close();
    std::shared_ptr<Engine::Texture2D> picture;
    EXPECT_FALSE(_manager->LoadThumnailImage(kSerial, picture));
    EXPECT_EQ(picture, nullptr);
}

}  // namespace
}  // namespace Pawmark::Image
