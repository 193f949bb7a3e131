#include "game/language/Language.h"

#include "engine/core/GameObject.h"
#include "game/language/LanguageManager.h"
#include "widgets/UILabel.h"

namespace Pawmark::Language {

void Language::RegisterMembers(Engine::TypeInfo<Language>& info) {
    info.Field("_languageKey", &Language::_languageKey).Method("OnLocalize", &Language::OnLocalize);
}

void Language::Awake() {
    _label = GetComponent<Widgets::UILabel>();
    started = false;
}

void Language::Start() {
    started = true;
    OnLocalize();
}

void Language::OnEnable() {
    if (started) OnLocalize();
}

void Language::OnLocalize() {
    Widgets::UILabel* label = _label.Get();
    if (!label) return;
    LanguageManager* manager = LanguageManager::Instance();
    label->SetText(manager ? manager->GetLanguageString(_languageKey) : std::string());
}

}  // namespace Pawmark::Language

ENGINE_REGISTER_COMPONENT(Pawmark::Language::Language)
