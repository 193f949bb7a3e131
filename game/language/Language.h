#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace Widgets {
class UILabel;
}

namespace Pawmark::Language {

// Puts the localised text of a fixed key into the label on its own object, when it starts, each
// time it is shown again and whenever the language changes.
class Language : public Engine::Component {
public:
    void OnLocalize();

    int32_t LanguageKey() const { return _languageKey; }
    void SetLanguageKey(int32_t key) { _languageKey = key; }

    static void RegisterMembers(Engine::TypeInfo<Language>& info);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    Engine::Ref<Widgets::UILabel> _label;
    int32_t _languageKey = 0;
    bool started = false;
};

}  // namespace Pawmark::Language
