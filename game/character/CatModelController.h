#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/character/CharacterModel.h"

namespace Engine {
template <class T>
class TypeInfo;
}

namespace Pawmark::Controller {

// What the main cat and the list cats share: the model holder they draw into (template field
// "_characterModel") and the appearance recipe's eleven steps on it, each false without a holder or
// content tables.
class CatModelController : public Engine::Component {
public:
    static void RegisterMembers(Engine::TypeInfo<CatModelController>& t);

    Components::CharacterModel* characterModel() const { return _characterModel.Get(); }
    void SetCharacterModel(Components::CharacterModel* model) { _characterModel = model; }

    bool SetModel(int32_t breed);
    void ClearModelColor();
    bool SetBaseTexture(int32_t baseTexture);
    bool SetBaseColor(int32_t baseColor);
    bool SetMainPatternTexture(int32_t mainPatternTexture);
    bool SetMainPatternColor(int32_t mainPatternColor);
    bool SetSubPatternTexture(int32_t subPatternTexture);
    bool SetSubPatternColor(int32_t subPatternColor);
    bool SetRightEyeTexture(int32_t eyeTexture);
    bool SetLeftEyeTexture(int32_t eyeTexture);
    bool SetAccessary(int32_t accIndex, int32_t ferIndex);

protected:
    Engine::Ref<Components::CharacterModel> _characterModel;
};

}  // namespace Pawmark::Controller
