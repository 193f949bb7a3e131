/*
 * Looks up the label once in Awake and funnels every refresh through OnLocalize, which asks the
 * manager for the key's text each time and keeps no copy.
 */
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
    // An enable that comes before Start is skipped, because Start sets the first text itself.
    if (started) OnLocalize();
}

void Language::OnLocalize() {
    Widgets::UILabel* label = _label.Get();
    LanguageManager* manager = LanguageManager::Instance();
    // Without a manager (the game is shutting down) the label keeps what it shows.
    if (!label || !manager) return;
    label->SetText(manager->GetLanguageString(_languageKey));
}

}  // namespace Pawmark::Language

ENGINE_REGISTER_COMPONENT(Pawmark::Language::Language)
