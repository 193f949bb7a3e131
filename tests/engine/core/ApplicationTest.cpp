/*
 * Checks the application-wide services against real folders, environment variables, a NullPlatform
 * and real threads. Much of what the tests change is static and would outlive a test, so TearDown
 * puts the platform, language override, running flag and quit callback back before the base
 * fixture clears the world. The two threading tests share a pattern: work is queued from another
 * thread, the test waits for that thread, checks that nothing has been delivered yet, then calls
 * World::Step and checks what ran.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/NullPlatform.h"
#include "engine/core/ThreadPool.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/engine/core/EngineTestFixture.h"

namespace {

class ApplicationTest : public EngineTest::EngineFixture {
protected:
    // The quit callback of one test captures a local by reference, so it has to be dropped once
    // the test body has ended. SetRunning(true) undoes Quit for the next test. The base TearDown
    // comes last, as in any derived fixture.
    void TearDown() override {
        Engine::Application::SetPlatform(nullptr);
        Engine::Application::ClearSystemLanguageOverride();
        Engine::Application::SetRunning(true);
        Engine::Application::SetQuitCallback(nullptr);
        EngineFixture::TearDown();
    }
};

TEST_F(ApplicationTest, DataFolderIsCreatedPrivate) {
    // Neither data nor pawmark exists yet, so two folder levels have to be created.
    std::string path = dir() + "/data/pawmark";
    Engine::Application::SetPersistentDataPath(path);
    EXPECT_EQ(Engine::Application::persistentDataPath(), path);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask drops the file type bits that st_mode also holds; 0700 leaves access to the owner
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // An existing folder that is too open is narrowed.
    std::string open = dir() + "/open";
    mkdir(open.c_str(), 0777);
    // The umask trims the mode given to mkdir, for example 0777 to 0755 under umask 022. chmod is
    // not trimmed, so the folder really starts open to everyone.
    chmod(open.c_str(), 0777);
    Engine::Application::SetPersistentDataPath(open);
    // Called for its effect on the folder; the returned path is not needed here.
    Engine::Application::persistentDataPath();
    ASSERT_EQ(stat(open.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A shared folder (sticky, like /tmp) is not narrowed.
    std::string shared = dir() + "/shared";
    mkdir(shared.c_str(), 0777);
    chmod(shared.c_str(), 01777);
    Engine::Application::SetPersistentDataPath(shared);
    Engine::Application::persistentDataPath();
    ASSERT_EQ(stat(shared.c_str(), &st), 0);
    // The wider mask keeps the sticky bit, 01000, which 0777 would hide.
    EXPECT_EQ(st.st_mode & 07777, 01777u);
    EXPECT_TRUE(LoggedErrorContaining("not ours to restrict"));
}

TEST_F(ApplicationTest, SystemLanguageFromTheLocale) {
    struct Case {
        const char* lcAll;
        const char* lang;
        Engine::SystemLanguage expected;
    };
    // The rows fix the order of precedence: a language in LC_ALL beats LANG, while an empty LC_ALL
    // or one that names no language, such as C.UTF-8, falls through to LANG. The encoding suffix
    // is optional, and an unlisted language gives Unknown.
    const Case cases[] = {
        {"", "ko_KR.UTF-8", Engine::SystemLanguage::Korean},
        {"", "en_US.UTF-8", Engine::SystemLanguage::English},
        {"ko_KR.UTF-8", "en_US.UTF-8", Engine::SystemLanguage::Korean},
        {"C.UTF-8", "ko_KR", Engine::SystemLanguage::Korean},
        {"", "xx_YY", Engine::SystemLanguage::Unknown},
    };
    // Copied into strings because later setenv calls may invalidate the pointers getenv returns.
    std::string savedAll = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "";
    std::string savedLang = std::getenv("LANG") ? std::getenv("LANG") : "";
    std::string savedMessages = std::getenv("LC_MESSAGES") ? std::getenv("LC_MESSAGES") : "";
    // Removed so that a value inherited from the shell cannot affect the cases.
    unsetenv("LC_MESSAGES");
    for (const Case& c : cases) {
        setenv("LC_ALL", c.lcAll, 1);
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(Engine::Application::systemLanguage(), c.expected) << c.lcAll << " / " << c.lang;
    }
    // The last case left LANG at xx_YY, which reads as Unknown, so English can only come from this
    // explicit setting.
    Engine::Application::SetSystemLanguage(Engine::SystemLanguage::English);
    EXPECT_EQ(Engine::Application::systemLanguage(), Engine::SystemLanguage::English);
    setenv("LC_ALL", savedAll.c_str(), 1);
    setenv("LANG", savedLang.c_str(), 1);
    if (!savedMessages.empty()) setenv("LC_MESSAGES", savedMessages.c_str(), 1);
}

TEST_F(ApplicationTest, UrlsAndClipboardGoThroughThePlatform) {
    auto platform = std::make_shared<Engine::NullPlatform>();
    Engine::Application::SetPlatform(platform);
    EXPECT_TRUE(Engine::Application::OpenURL("https://pawmark.example/terms-of-service"));
    EXPECT_TRUE(Engine::Application::OpenURL("mailto:someone@example.com?subject=Backup"));
    EXPECT_FALSE(Engine::Application::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(Engine::Application::OpenURL("javascript:alert(1)"));
    // The refused file and javascript addresses must not reach the platform at all, not just
    // return false.
    EXPECT_EQ(platform->openedUrls(),
              (std::vector<std::string>{"https://pawmark.example/terms-of-service",
                                        "mailto:someone@example.com?subject=Backup"}));
    Engine::Application::SetClipboard("tabby01");
    EXPECT_EQ(Engine::Application::GetClipboard(), "tabby01");
}

TEST_F(ApplicationTest, QuitStopsTheLoopOnce) {
    int quitCalls = 0;
    Engine::Application::SetQuitCallback([&] { ++quitCalls; });
    EXPECT_TRUE(Engine::Application::isRunning());
    Engine::Application::Quit();
    // The second call must leave the callback count at one.
    Engine::Application::Quit();
    EXPECT_FALSE(Engine::Application::isRunning());
    EXPECT_EQ(quitCalls, 1);
}

TEST_F(ApplicationTest, WorkQueuedFromAnotherThreadRunsOnTheMainThreadDuringTheNextFrame) {
    std::atomic<bool> queued{false};
    bool ranOnMain = false;
    // No frame has the number -1, so this value shows that the queued work has not run.
    int64_t ranInFrame = -1;
    std::thread worker([&] {
        EXPECT_FALSE(Engine::MainThreadDispatcher::IsMainThread());
        // The lambda holds references to the test's locals, which is sound because Step runs it
        // before the test returns.
        Engine::MainThreadDispatcher::Enqueue([&] {
            ranOnMain = Engine::MainThreadDispatcher::IsMainThread() && Engine::World::InFrame();
            ranInFrame = Engine::Time::frameCount();
        });
        queued = true;
    });
    worker.join();
    ASSERT_TRUE(queued);
    EXPECT_EQ(ranInFrame, -1) << "nothing runs before the frame";
    Engine::World::Step(0.1f);
    EXPECT_TRUE(ranOnMain);
    EXPECT_EQ(ranInFrame, 1);
}

TEST_F(ApplicationTest, ThreadPoolResultsComeBackThroughTheDispatcher) {
    // Pool threads raise done at the same time, so it is atomic. A plain int is enough for
    // delivered, since the dispatcher changes it on the main thread only.
    std::atomic<int> done{0};
    int delivered = 0;
    for (int i = 0; i < 20; ++i)
        Engine::ThreadPool::Enqueue([&] {
            ++done;
            Engine::MainThreadDispatcher::Enqueue([&] { ++delivered; });
        });
    // Every job makes its Enqueue call before it finishes, so once the pool is idle all 20
    // deliveries are waiting for the next Step.
    Engine::ThreadPool::WaitIdle();
    EXPECT_EQ(done.load(), 20);
    EXPECT_EQ(delivered, 0);
    Engine::World::Step(0.1f);
    EXPECT_EQ(delivered, 20);
    EXPECT_GE(Engine::ThreadPool::ThreadCount(), 2u);
}

}  // namespace
