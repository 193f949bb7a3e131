#pragma once

#include <cstdint>

#include "game/gamedata/CatGeneFields.h"

namespace Pawmark::Resource {
class ResourceManager;
}

namespace Pawmark::Components {

class CharacterModel;

// The appearance recipe: turns a cat's genes into model, texture, colour and accessory steps on a
// CharacterModel. The main cat and the list cats share it, so both draw a cat the same way.
// Every step answers false at once without a model holder or content tables.
class CatAppearance {
public:
    CatAppearance(CharacterModel* model, const Resource::ResourceManager* resources)
        : _model(model), _resources(resources) {}

    // Model "Prefabs/Characters/" + the fur's model name, with a "BFD/Toon Shader" material.
    bool SetModel(int32_t breed);
    // White with alpha 0 on the three colour properties of "body", "eye_l" and "eye_r".
    void ClearModelColor();
    bool SetBaseTexture(int32_t baseTexture);
    bool SetBaseColor(int32_t baseColor);
    bool SetMainPatternTexture(int32_t mainPatternTexture);
    bool SetMainPatternColor(int32_t mainPatternColor);
    bool SetSubPatternTexture(int32_t subPatternTexture);
    bool SetSubPatternColor(int32_t subPatternColor);
    bool SetRightEyeTexture(int32_t eyeTexture);
    bool SetLeftEyeTexture(int32_t eyeTexture);
    // True when the pair has no placement row or whatever the attachment gives.
    bool SetAccessary(int32_t accIndex, int32_t ferIndex);

    // Model, colour reset, then the steps of the cat's grade in their order. The base texture's
    // result does not count; any later step that fails stops the recipe with false (the steps
    // already applied stay). A grade outside D to S applies no step and succeeds.
    bool Apply(const GameData::CatGeneFields& genes);

    static constexpr const char* kToonShader = "BFD/Toon Shader";
    // The content manager when its tables are loaded (the fur table has rows), else null.
    static const Resource::ResourceManager* LoadedTables();

private:
    bool Ready() const { return _model && _resources; }

    CharacterModel* _model;
    const Resource::ResourceManager* _resources;
};

}  // namespace Pawmark::Components
