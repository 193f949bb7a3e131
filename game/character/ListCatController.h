#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/character/CharacterModel.h"
#include "game/common/ListCatType.h"
#include "game/controller/CatGeneticInfo.h"

namespace Engine {
template <class T>
class TypeInfo;
}

namespace Pawmark::Controller {

// Draws one cat of any list as a 3D model (for thumbnails, lists and detail popups): fetches the
// cat's gene block from the player state and runs the appearance recipe into its CharacterModel.
class ListCatController : public Engine::Component {
public:
    static void RegisterMembers(Engine::TypeInfo<ListCatController>& t);

    CatGeneticInfo GetCatGeneticInfo(int32_t serial, Common::ListCatType catType) const;
    // False without a model holder or content tables, or for a breed gene below 1; true for a grade
    // outside D to S after the model and the colour reset.
    bool LoadResource(int32_t serial, Common::ListCatType catType);

    void ClearModelColor();
    bool SetModel(int32_t breed);
    bool SetBaseTexture(int32_t baseTexture);
    bool SetBaseColor(int32_t baseColor);
    bool SetMainPatternTexture(int32_t mainPatternTexture);
    bool SetMainPatternColor(int32_t mainPatternColor);
    bool SetSubPatternTexture(int32_t subPatternTexture);
    bool SetSubPatternColor(int32_t subPatternColor);
    bool SetRightEyeTexture(int32_t eyeTexture);
    bool SetLeftEyeTexture(int32_t eyeTexture);
    bool SetAccessary(int32_t accIndex, int32_t ferIndex);

    Components::CharacterModel* characterModel() const { return _characterModel.Get(); }
    void SetCharacterModel(Components::CharacterModel* model) { _characterModel = model; }

private:
    Engine::Ref<Components::CharacterModel> _characterModel;
};

}  // namespace Pawmark::Controller
