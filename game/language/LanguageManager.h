#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/common/Manager.h"
#include "game/language/LanguageData.h"

namespace Pawmark::Language {

// Every text the game shows in the player's language, by number, from the table
// "Contents/language_data". The language is the "language" preference; it starts from the
// device's language the first time it is asked for.
class LanguageManager : public Common::Manager<LanguageManager> {
public:
    enum class LanguageType : int32_t { KR = 1, EN = 2 };

    static constexpr std::string_view kLanguageTablePath = "Contents/language_data";

    // The manager (Common::Manager): created on first use as an object "LanguageManager" and kept across
    // scenes.
    static constexpr const char* kObjectName = "LanguageManager";

    // The text of the key in the chosen language; empty for an unknown key or an unknown language.
    std::string GetLanguageString(int32_t key) const;
    // The stored language, storing the device's one first when none is stored.
    LanguageType GetPrefLanguage() const;
    // Stores the language and has every label under the widget roots read its text again.
    void SetPrefLanguage(LanguageType languageType);
    // Stores KR when the device speaks Korean, else EN.
    void initPrefLanguage() const;
    // Reads the table resource into the map (the first row of a key wins).
    void LoadLanguage();
    // The same from a table text; rows are added to what is loaded already.
    void LoadLanguageText(std::string_view text);

    size_t Count() const { return _languageDataDic.size(); }

protected:
    void Awake() override;

private:
    std::map<int32_t, LanguageData> _languageDataDic;
};

}  // namespace Pawmark::Language
