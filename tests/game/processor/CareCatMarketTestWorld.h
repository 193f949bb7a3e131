#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Clock.h"
#include "engine/base/Debug.h"
#include "engine/base/JsonValue.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/net/FakeWebBackend.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestPump.h"
#include "game/common/NetworkConstants.h"
#include "game/crypto/PawmarkCrypto.h"
#include "game/gamedata/PlayerManager.h"
#include "game/helper/DateTime.h"
#include "game/interface/InterfaceManager.h"
#include "game/interface/NetworkErrorPopup.h"
#include "game/language/LanguageManager.h"
#include "game/network/NetworkGenerator.h"
#include "game/network/NetworkManager.h"
#include "game/resource/ResourceManager.h"
#include "game/sound/SoundManager.h"
#include "tests/game/transport/TestWorldSupport.h"
#include "widgets/UILabel.h"
#include "widgets/UIRoot.h"

namespace Pawmark::Processor::Testing {

// Stands in for the main scene's manager, which the processors reach by method name: records what
// it was asked to load.
class GameManager : public Engine::Component {
public:
    void LoadFirstAvailableCat() { calls.push_back("LoadFirstAvailableCat"); }
    void LoadCatResource(int32_t serial) { calls.push_back("LoadCatResource " + std::to_string(serial)); }

    static void RegisterMembers(Engine::TypeInfo<GameManager>& info) {
        info.Method("LoadFirstAvailableCat", &GameManager::LoadFirstAvailableCat)
            .Method("LoadCatResource", &GameManager::LoadCatResource);
    }

    std::vector<std::string> calls;
};

// A fresh game world for the care and market processors: the shipped interface templates and language
// table, an English device, a widget root, a test clock, web requests answered by the test, a logged-in
// player with a real key pair, and small content tables that a test may change one at a time.
class CareCatMarketTestWorld : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.1f;
    static constexpr const char* kUserId = "tester01";

    void SetUp() override {
        Engine::Debug::SetQuiet(true);
        _dir = Pawmark::Testing::FreshTestFolder("pawmark_caremarket_");

        Engine::World::Reset();
        ResetManagers();
        Engine::Application::SetRunning(true);
        Engine::Application::SetSystemLanguage(Engine::SystemLanguage::English);
        Engine::Resources::SetRoot(ShippedRoot().string());
        Engine::PlayerPrefs::SetFilePath((_dir / "prefs.json").string());
        Engine::PlayerPrefs::DeleteAll();
        Engine::AudioBackend::SetCurrent(nullptr);
        Common::NetworkConstants::ResetSettings();

        _clock =
            std::make_shared<Engine::TestClock>(Helper::DateTime::FromParts(2026, 3, 14, 9, 30, 0)->Ticks());
        Engine::Clock::SetCurrent(_clock);
        _web = std::make_shared<Engine::FakeWebBackend>();
        Engine::WebRequest::SetBackend(_web);
        Engine::WebRequestPump::Install();

        Engine::GameObject::Create("UI Root")->AddComponent<Widgets::UIRoot>();

        std::string signature;
        Utils::PawmarkCrypto::CryptoGenerateKey("caremarket", _privateKey, _publicKey, signature);
        ASSERT_FALSE(_privateKey.empty()) << "the signing library could not be loaded";
        player = GameData::PlayerManager::Instance();
        ASSERT_NE(player, nullptr);
        player->SetPlayerName(kUserId);
        player->SetPrivateKey(_privateKey);
        resource = Resource::ResourceManager::Instance();
        ASSERT_NE(resource, nullptr);
        LoadTables();
    }

    void TearDown() override {
        Engine::World::Reset();
        ResetManagers();
        Engine::WebRequestPump::Uninstall();
        Engine::WebRequest::SetBackend(nullptr);
        Engine::Clock::SetCurrent(nullptr);
        Engine::Application::ClearSystemLanguageOverride();
        std::filesystem::remove_all(_dir);
    }

    static void ResetManagers() {
        Pawmark::Testing::ForgetCoreManagers();
        Sound::SoundManager::ResetInstanceState();
    }

    static std::filesystem::path ShippedRoot() { return Pawmark::Testing::ShippedResourceRoot(); }

    // The tables the processors read; a test replaces single tables by resource path.
    static std::map<std::string, std::string> Tables() {
        return {
            {"Contents/cattributes_personality",
             R"([{"index":1,"grade":1,"name":"calm","sound":"ef_0101.mp3"},
                 {"index":2,"grade":1,"name":"lively","sound":"ef_0102.mp3"}])"},
            {"Contents/cat_satietytime", R"([{"satiety_time_sec":3600}])"},
            {"Contents/cat_feed", R"([{"satiety_value":8,"feed_buy_value":10}])"},
            {"Contents/shop_commission", R"([{"breed_registration_fee":50,"breed_commission_percent":10,
                                              "petshop_registration_fee":30,"petshop_commission_percent":5}])"},
            {"Contents/breed_cooldown", R"([{"index":1,"cooldown_name":"fast","cooldown_time_sec":60},
                                            {"index":2,"cooldown_name":"normal","cooldown_time_sec":600},
                                            {"index":3,"cooldown_name":"slow","cooldown_time_sec":3600}])"},
            {"Contents/breed_cooldown_reduce", R"([{"reduce_time_sec":1800,"reduce_time_value":5}])"},
            {"Contents/kitten_growth_reduce", R"([{"reduce_time_sec":600,"reduce_time_value":10}])"},
            {"Contents/shop_luckybox",
             R"([{"index":1,"name":"premium box","buy_value":300,"timer_cat_box_minute":0},
                                           {"index":2,"name":"free box","buy_value":0,"timer_cat_box_minute":240}])"},
        };
    }

    void LoadTables(std::map<std::string, std::string> changes = {}) {
        std::map<std::string, std::string> tables = Tables();
        for (auto& [path, text] : changes) tables[path] = std::move(text);
        resource->LoadResource([tables](const std::string& path) -> std::optional<std::string> {
            auto found = tables.find(path);
            if (found == tables.end()) return std::nullopt;
            return found->second;
        });
    }

    // A component on an object of its own, made once the player is logged in.
    template <class T>
    T* Create() {
        return Engine::GameObject::Create(std::string("Processor ") + std::to_string(++_objects))
            ->AddComponent<T>();
    }

    static void Step(int frames = 1) { Engine::World::StepFrames(frames, kFrame); }

    Helper::DateTime Now() const { return Helper::DateTime::Now(); }
    void AdvanceSeconds(double seconds) { _clock->AdvanceSeconds(seconds); }

    static Engine::JsonValue Json(std::string_view text) {
        std::optional<Engine::JsonValue> value = Engine::JsonValue::Parse(text);
        EXPECT_TRUE(value.has_value()) << text;
        return value ? *value : Engine::JsonValue();
    }

    // A transaction of this player, carried out or refused, with the given "add_data" text (none when "").
    static Engine::JsonValue Transaction(int32_t type, std::string_view addData = "",
                                         std::string_view userId = kUserId) {
        std::string text =
            R"({"type":)" + std::to_string(type) + R"(,"user_id":")" + std::string(userId) + "\"";
        if (!addData.empty()) text += R"(,"add_data":)" + std::string(addData);
        return Json(text + "}");
    }

    // ---- requests ----

    const std::vector<std::shared_ptr<Engine::WebRequest>>& Sent() const { return _web->Started(); }

    static std::string PathOf(const Engine::WebRequest& request) {
        const std::string base = Common::NetworkConstants::BaseUrl();
        return request.url().rfind(base, 0) == 0 ? request.url().substr(base.size()) : request.url();
    }

    // The last request posted to that path, or null.
    std::shared_ptr<Engine::WebRequest> LastSentTo(std::string_view path) const {
        for (auto it = Sent().rbegin(); it != Sent().rend(); ++it) {
            if (PathOf(**it) == path) return *it;
        }
        return nullptr;
    }

    static Engine::JsonValue BodyOf(const Engine::WebRequest& request) { return Json(request.body()); }

    // The "data" text of a single-use signed request as its data builder wrote it: the text sent, less
    // the "nonce" and "time" members that follow the builder's own (empty when they are missing; the
    // network builder tests check their form).
    static std::string BuiltDataOf(const Engine::WebRequest& request) {
        const std::string text = BodyOf(request)["data"].AsString();
        const auto at = text.find(",\"nonce\":");
        if (at == std::string::npos || text.find(",\"time\":", at) == std::string::npos) return {};
        return text.substr(0, at) + "}";
    }

    // The operation fields a signed or data-only request carries in its "data" text.
    static Engine::JsonValue DataOf(const Engine::WebRequest& request) {
        return Json(BodyOf(request)["data"].AsString());
    }

    // Whether the body's signature is the player's over its "data" text.
    bool SignedByPlayer(const Engine::WebRequest& request) const {
        const Engine::JsonValue body = BodyOf(request);
        std::string result;
        return Utils::PawmarkCrypto::CryptoCheckVerify(_publicKey, body["data"].AsString(),
                                                       body["signature"].AsString(), result);
    }

    // Answers a request as the server does: the status in the "STATUS" header, then delivers it.
    void Reply(const std::shared_ptr<Engine::WebRequest>& request, int32_t status, std::string body) {
        ASSERT_TRUE(request);
        const std::string statusLine = Engine::FakeWebBackend::StatusLine(status);
        ASSERT_TRUE(_web->Respond(request, status, std::move(body), {{"STATUS", statusLine}}));
        Step(2);
    }

    // Every reply handler that the operation table names for the requests of this class can be called
    // by name with a reply.
    static void ExpectHandlersCallableByName(Engine::Component& processor, std::string_view className) {
        Pawmark::Testing::ExpectHandlersCallableByName(processor, className);
    }

    // ---- what the player sees ----

    static Interface::InterfaceManager* Interface() { return Interface::InterfaceManager::Instance(); }

    static bool SpinnerHeld(int32_t key) { return Interface()->SpinnerKeySet().count(key) != 0; }

    // The code of the open network error popup; INT_MIN when none is open.
    static int32_t ErrorPopupCode() { return Pawmark::Testing::ShownErrorCode().value_or(INT_MIN); }

    // The text of the open short notice; "" when none is open.
    static std::string NoticeText() {
        Engine::GameObject* popup = Interface()->ModalessPopupObject();
        Engine::GameObject* label = popup ? popup->FindChild("Text") : nullptr;
        auto* text = label ? label->GetComponent<Widgets::UILabel>() : nullptr;
        return text ? text->text() : "";
    }

    static std::string Language(int32_t key) {
        return Language::LanguageManager::Instance()->GetLanguageString(key);
    }

    // Whether an effect channel is playing the clip of that key.
    static bool SoundPlaying(const std::string& key) {
        Sound::SoundManager* sound = Sound::SoundManager::Instance();
        if (!sound || !sound->GetSFXClip(key)) return false;
        for (int32_t i = 0; i < sound->audioSFXPollCount(); ++i) {
            Engine::AudioSource* source = sound->SFXAudioSource(i);
            if (source && source->clip() == sound->GetSFXClip(key) && source->isPlaying()) return true;
        }
        return false;
    }

    // ---- player state ----

    GameData::OwnedCat* AddOwnedCat(int32_t serial, int32_t cooltimeIndex = 1) {
        player->SetOwnedCat(serial, 1, kUserId, cooltimeIndex);
        return player->GetOwnedCatWithSerial(serial);
    }

    // A server date-time text this many seconds from now.
    std::string TimeText(int64_t secondsFromNow) const {
        return (Now() + Helper::TimeSpan::FromSeconds(secondsFromNow)).ToString();
    }

    GameData::PlayerManager* player = nullptr;
    Resource::ResourceManager* resource = nullptr;

private:
    std::filesystem::path _dir;
    std::shared_ptr<Engine::TestClock> _clock;
    std::shared_ptr<Engine::FakeWebBackend> _web;
    std::string _privateKey;
    std::string _publicKey;
    int _objects = 0;
};

}  // namespace Pawmark::Processor::Testing
