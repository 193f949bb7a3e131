#include "game/scene/TitleScene.h"

#include <string_view>

#include "engine/core/PlayerPrefs.h"
#include "game/common/BasicConstants.h"

namespace Pawmark::Scene {

void TitleScene::Awake() {
    BackKeyScene::Awake();
    // Defaults only for keys the player has never set, so a log-out keeps the player's choices.
    using Common::BasicConstants;
    const std::pair<std::string_view, int> defaults[] = {
        {BasicConstants::PREF_KEY_EFFECT_SOUND, 1}, {BasicConstants::PREF_KEY_BGM_SOUND, 1},
        {BasicConstants::PREF_KEY_PUSH, 1},         {BasicConstants::PREF_KEY_TUTORIAL, 0},
        {BasicConstants::PREF_KEY_AGREE_TERM, 0},
    };
    for (const auto& [key, value] : defaults) {
        if (!Engine::PlayerPrefs::HasKey(key)) Engine::PlayerPrefs::SetInt(key, value);
    }
}

void TitleScene::RegisterMembers(Engine::TypeInfo<TitleScene>&) {}

}  // namespace Pawmark::Scene

ENGINE_REGISTER_COMPONENT(Pawmark::Scene::TitleScene)
