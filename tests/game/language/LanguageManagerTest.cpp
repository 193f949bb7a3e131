/*
 * Checks how the language table is read, how the player's language is chosen and stored, and how
 * labels follow a change of language. Each test writes its own table into a private resource root
 * before the first call of LanguageManager::Instance, because the manager reads the table once.
 * The chosen language lives in the preferences under "language", with 1 for Korean and 2 for
 * English. The last test leaves the private root and checks the shipped table for duplicate keys
 * and missing texts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/helper/JsonHelper.h"
#include "game/language/Language.h"
#include "game/language/LanguageManager.h"
#include "tests/support/TestPaths.h"
#include "widgets/UILabel.h"
#include "widgets/UIRoot.h"

namespace Pawmark::Language {
namespace {

namespace fs = std::filesystem;
using Engine::GameObject;
using LanguageType = LanguageManager::LanguageType;

// A fresh world with a private resource root (whose language table each test writes) and private
// preferences.
class LanguageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("pawmark_language_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir / "res/Contents");
        Engine::World::Reset();
        // Together with the world reset this makes the next Instance() call build a new manager,
        // which then reads this test's table.
        LanguageManager::ResetInstanceState();
        Engine::Application::SetRunning(true);
        Engine::Application::SetSystemLanguage(Engine::SystemLanguage::English);
        Engine::Resources::SetRoot((_dir / "res").string());
        Engine::PlayerPrefs::SetFilePath((_dir / "prefs.json").string());
        Engine::PlayerPrefs::DeleteAll();
        // The sink captures this fixture and appends to _log, so it may stay installed only while
        // the fixture exists.
        _previousSink =
            Engine::Debug::SetSink([this](bool, std::string_view line) { _log.emplace_back(line); });
        Engine::Debug::SetQuiet(true);
    }
    void TearDown() override {
        Engine::World::Reset();
        LanguageManager::ResetInstanceState();
        Engine::Application::ClearSystemLanguageOverride();
        // Has to happen before the fixture is destroyed, or later log lines would be appended to a
        // dead _log.
        Engine::Debug::SetSink(_previousSink);
        Engine::Resources::SetRoot(PawmarkTest::TestPaths::ResourceRoot());
        fs::remove_all(_dir);
    }

    // Replaces the whole file. A manager that has already read its table does not see the change
    // until the world and the instance state are reset.
    void WriteTable(const std::string& text) {
        std::ofstream(_dir / "res/Contents/language_data.json") << text;
    }

    // Searches everything logged since SetUp, since _log is not cleared in between.
    bool Logged(std::string_view fragment) const {
        for (const std::string& line : _log)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    // A label with a Language component under a widget root.
    static Widgets::UILabel* MakeLocalizedLabel(GameObject* parent, const char* name, int32_t key) {
        GameObject* object = GameObject::Create(name, parent);
        auto* label = object->AddComponent<Widgets::UILabel>();
        // The key is set before the first frame, and the label stays empty until the component
        // starts and looks it up.
        object->AddComponent<Language>()->SetLanguageKey(key);
        return label;
    }

    fs::path _dir;
    std::vector<std::string> _log;
    Engine::Debug::Sink _previousSink;
};

TEST_F(LanguageManagerTest, TableRowsAreReadOnceWithTheFirstRowOfAKeyWinning) {
    // Six rows leave three entries. Key 7 keeps "first"; "12" is a string and becomes key 0, which
    // shuts out the real 0 and the 9.5 that also counts as 0; key 8 is kept although both its
    // texts are unusable.
    WriteTable(R"([
        {"index": 7, "language_kr": "첫째", "language_en": "first"},
        {"index": 7, "language_kr": "둘째", "language_en": "second"},
        {"index": "12", "language_kr": "문자 키", "language_en": "string key"},
        {"index": 0, "language_kr": "영", "language_en": "zero"},
        {"index": 8, "language_kr": 5, "language_en": null},
        {"index": 9.5, "language_kr": "실수", "language_en": "fraction"}
    ])");
    LanguageManager* manager = LanguageManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetLanguageString(7), "first");
    // A key that is not an integer counts as 0, and 0 was taken by the string key first.
    EXPECT_EQ(manager->GetLanguageString(0), "string key");
    // The string "12" is not turned into the number 12, so this key stays unknown.
    EXPECT_EQ(manager->GetLanguageString(12), "");
    // Texts that are not strings are empty.
    EXPECT_EQ(manager->GetLanguageString(8), "");
    EXPECT_EQ(manager->Count(), 3u);
    // Wrong types are reported by column name: language_kr for the number 5, index for "12" and
    // 9.5.
    EXPECT_TRUE(Logged("language_kr"));
    EXPECT_TRUE(Logged("index"));

    // No reset is needed here, because the manager holds both languages from its single reading.
    manager->SetPrefLanguage(LanguageType::KR);
    EXPECT_EQ(manager->GetLanguageString(7), "첫째");
    EXPECT_EQ(manager->GetLanguageString(404), "") << "unknown keys give the empty text";
}

TEST_F(LanguageManagerTest, AMissingEmptyOrMalformedTableLeavesEveryLookupEmpty) {
    // The cases are an empty file, JSON cut off inside a string, an object where an array is
    // expected, and null for no file at all.
    for (const char* table :
         std::vector<const char*>{"", "[{\"index\": 1, \"language_en\": \"cut", "{\"index\": 1}", nullptr}) {
        SCOPED_TRACE(table ? table : "no table file");
        // Each case needs a new manager, since the one from the previous round has already read
        // its table.
        Engine::World::Reset();
        LanguageManager::ResetInstanceState();
        // Removing a file that is not there is no error, which matters in the first round, when
        // none has been written.
        fs::remove(_dir / "res/Contents/language_data.json");
        if (table) WriteTable(table);
        LanguageManager* manager = LanguageManager::Instance();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->Count(), 0u);
        EXPECT_EQ(manager->GetLanguageString(1), "");
    }
}

TEST_F(LanguageManagerTest, TheFirstLookupStoresTheDeviceLanguage) {
    WriteTable(R"([{"index": 1, "language_kr": "안녕", "language_en": "hello"}])");
    struct Case {
        Engine::SystemLanguage device;
        int32_t stored;
        const char* text;
    };
    // A Japanese device has no column of its own and falls back to English, so 2 is stored for it.
    for (const Case& c :
         {Case{Engine::SystemLanguage::Korean, 1, "안녕"}, Case{Engine::SystemLanguage::English, 2, "hello"},
          Case{Engine::SystemLanguage::Japanese, 2, "hello"}}) {
        SCOPED_TRACE(c.stored);
        // The manager lives on through all rounds, so it must consult the preferences at each
        // lookup; a language remembered from the Korean round would fail the English one.
        Engine::PlayerPrefs::DeleteAll();
        Engine::Application::SetSystemLanguage(c.device);
        // Changing the device language stores nothing by itself; the lookup on the next line does.
        EXPECT_FALSE(Engine::PlayerPrefs::HasKey("language"));
        EXPECT_EQ(LanguageManager::Instance()->GetLanguageString(1), c.text);
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("language"), c.stored);
    }

    // A stored choice is kept whatever the device says.
    Engine::PlayerPrefs::SetInt("language", 2);
    Engine::Application::SetSystemLanguage(Engine::SystemLanguage::Korean);
    EXPECT_EQ(LanguageManager::Instance()->GetPrefLanguage(), LanguageType::EN);
    EXPECT_EQ(LanguageManager::Instance()->GetLanguageString(1), "hello");
}

TEST_F(LanguageManagerTest, AStoredLanguageOtherThanKoreanOrEnglishGivesEmptyTexts) {
    WriteTable(R"([{"index": 1, "language_kr": "안녕", "language_en": "hello"}])");
    Engine::PlayerPrefs::SetInt("language", 3);
    EXPECT_EQ(LanguageManager::Instance()->GetLanguageString(1), "");
    // The unusable choice stays stored and is not replaced by the device language.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("language"), 3);
}

TEST_F(LanguageManagerTest, ChangingTheLanguageRefreshesShownLabelsAtOnceAndHiddenOnesWhenShown) {
    WriteTable(R"([{"index": 1, "language_kr": "확인", "language_en": "OK"},
                   {"index": 2, "language_kr": "취소", "language_en": "Cancel"}])");
    Engine::Application::SetSystemLanguage(Engine::SystemLanguage::Korean);
    GameObject* root = GameObject::Create("UI Root");
    root->AddComponent<Widgets::UIRoot>();
    Widgets::UILabel* shown = MakeLocalizedLabel(root, "Ok", 1);
    GameObject* hiddenPanel = GameObject::Create("Hidden", root);
    Widgets::UILabel* hidden = MakeLocalizedLabel(hiddenPanel, "Cancel", 2);
    EXPECT_EQ(shown->text(), "") << "the text is set when the label starts";
    // The first frame starts both components, which then fetch their Korean texts.
    Engine::World::Step(0.1f);
    EXPECT_EQ(shown->text(), "확인");
    EXPECT_EQ(hidden->text(), "취소");

    // Deactivating the panel hides the label through its parent; the label's own object is not
    // touched.
    hiddenPanel->SetActive(false);
    LanguageManager::Instance()->SetPrefLanguage(LanguageType::EN);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("language"), 2);
    // No frame runs between the change and this check, so visible labels must be refreshed inside
    // SetPrefLanguage.
    EXPECT_EQ(shown->text(), "OK");
    // A hidden label keeps its old text until it is shown again.
    EXPECT_EQ(hidden->text(), "취소");
    hiddenPanel->SetActive(true);
    // Again without a frame in between, so becoming active must itself fetch the text.
    EXPECT_EQ(hidden->text(), "Cancel");
}

TEST_F(LanguageManagerTest, AccessorFollowsTheManagerLifetime) {
    WriteTable("[]");
    LanguageManager* made = LanguageManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "LanguageManager");
    EXPECT_TRUE(made->gameObject()->isDontDestroyOnLoad());
    EXPECT_EQ(LanguageManager::Instance(), made);
    Engine::Application::SetRunning(false);
    // The manager object still exists here; the accessor withholds it while the game is not
    // running, and a caller has to expect null.
    EXPECT_EQ(LanguageManager::Instance(), nullptr);
    Engine::Application::SetRunning(true);
    GameObject::Destroy(made->gameObject());
    Engine::World::Step(0.1f);
    // The game runs again, so null now comes from the destruction: a destroyed manager is not
    // replaced. This is why SetUp and TearDown call ResetInstanceState.
    EXPECT_EQ(LanguageManager::Instance(), nullptr);
}

// The shipped table: every key the game's code and its templates use has a Korean and an English
// text, and no key is listed twice.
TEST_F(LanguageManagerTest, ShippedTableHasBothTextsForEveryKeyInUse) {
    // Parsed directly from the file, because the manager keeps the first row of a key and would
    // hide duplicates.
    const std::string shipped = PawmarkTest::TestPaths::ResourceRoot();
    std::ifstream file(fs::path(shipped) / "Contents/language_data.json");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto table = Helper::JsonHelper::ToObject(text);
    ASSERT_TRUE(table && table->IsArray());
    std::set<int32_t> keys;
    for (const auto& row : table->Elements()) {
        ASSERT_TRUE(row["index"].IsInt());
        // insert reports false in second when the key is already in the set.
        EXPECT_TRUE(keys.insert(row["index"].AsInt()).second) << "key " << row["index"].AsInt() << " twice";
    }

    // Has to come before the first Instance() call, or the manager would look for its table in the
    // private root, where this test has written none.
    Engine::Resources::SetRoot(shipped);
    LanguageManager* manager = LanguageManager::Instance();
    // Eleven single keys, then 28 from 5006 to 5033, nine from 5035 to 5043, and 5045 make 49.
    // With 5034, 5044 and 5046 from this list, 5006 to 5046 is covered without a gap. A key newly
    // used by code or templates has to be added by hand.
    std::vector<int32_t> used = {304, 305, 1318, 1319, 5004, 5048, 5061, 5062, 5034, 5044, 5046};
    for (int32_t key = 5006; key <= 5033; ++key) used.push_back(key);
    for (int32_t key = 5035; key <= 5043; ++key) used.push_back(key);
    used.push_back(5045);
    for (int32_t key : used) {
        SCOPED_TRACE(key);
        manager->SetPrefLanguage(LanguageType::KR);
        const std::string korean = manager->GetLanguageString(key);
        manager->SetPrefLanguage(LanguageType::EN);
        const std::string english = manager->GetLanguageString(key);
        EXPECT_FALSE(korean.empty());
        EXPECT_FALSE(english.empty());
        // Equal texts would mean that one column was copied into the other without being
        // translated.
        EXPECT_NE(korean, english);
    }
}

}  // namespace
}  // namespace Pawmark::Language
