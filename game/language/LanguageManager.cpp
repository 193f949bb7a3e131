#include "game/language/LanguageManager.h"

#include <optional>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "game/common/BasicConstants.h"
#include "game/helper/FileHelper.h"
#include "game/helper/JsonHelper.h"
#include "game/language/Language.h"
#include "widgets/UIBroadcast.h"

namespace Pawmark::Language {

using Common::BasicConstants;
using Helper::JsonHelper;

void LanguageManager::Awake() {
    Manager::Awake();
    LoadLanguage();
}

void LanguageManager::LoadLanguage() {
    const std::string text = Helper::FileHelper::ReadResourceTextFile(kLanguageTablePath);
    if (text.empty()) return;
    LoadLanguageText(text);
}

void LanguageManager::LoadLanguageText(std::string_view text) {
    std::optional<Engine::JsonValue> table = JsonHelper::ToObject(text);
    // Anything but a list of rows leaves the table as it is.
    if (!table || !table->IsArray()) return;
    for (const Engine::JsonValue& row : table->Elements()) {
        const int32_t key = JsonHelper::GetInt(row, "index", 0);
        if (_languageDataDic.contains(key)) continue;
        LanguageData data;
        data._kr = JsonHelper::GetString(row, "language_kr", "");
        data._en = JsonHelper::GetString(row, "language_en", "");
        _languageDataDic.emplace(key, std::move(data));
    }
}

std::string LanguageManager::GetLanguageString(int32_t key) const {
    auto found = _languageDataDic.find(key);
    if (found == _languageDataDic.end()) return {};
    switch (GetPrefLanguage()) {
        case LanguageType::KR:
            return found->second._kr;
        case LanguageType::EN:
            return found->second._en;
    }
    return {};
}

LanguageManager::LanguageType LanguageManager::GetPrefLanguage() const {
    if (!Engine::PlayerPrefs::HasKey(BasicConstants::PREF_KEY_LANGUAGE)) initPrefLanguage();
    return static_cast<LanguageType>(Engine::PlayerPrefs::GetInt(BasicConstants::PREF_KEY_LANGUAGE));
}

void LanguageManager::SetPrefLanguage(LanguageType languageType) {
    Engine::PlayerPrefs::SetInt(BasicConstants::PREF_KEY_LANGUAGE, static_cast<int32_t>(languageType));
    // Every label under every widget root reads its text again; hidden ones do so when shown.
    Widgets::UIBroadcast::Broadcast("OnLocalize");
}

void LanguageManager::initPrefLanguage() const {
    const bool korean = Engine::Application::systemLanguage() == Engine::SystemLanguage::Korean;
    Engine::PlayerPrefs::SetInt(BasicConstants::PREF_KEY_LANGUAGE,
                                static_cast<int32_t>(korean ? LanguageType::KR : LanguageType::EN));
}

}  // namespace Pawmark::Language

ENGINE_REGISTER_COMPONENT(Pawmark::Language::LanguageManager)
// Language labels are named only by templates; registering them here keeps them in every program
// that uses the manager (a static library drops objects nothing refers to).
ENGINE_REGISTER_COMPONENT(Pawmark::Language::Language)
