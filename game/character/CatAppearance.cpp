/*
 * Translates gene numbers into resource paths and colours through the content tables, and writes
 * them to named parts and shader properties of a CharacterModel. Apply is the full path: it loads
 * the model, clears the colours left on it, then runs the steps its grade calls for. The single
 * steps can also be called alone, and each checks the model and tables first. The object owns
 * neither pointer, so both must outlive it.
 */
#include "game/character/CatAppearance.h"

#include <string>

#include "game/character/CharacterModel.h"
#include "game/resource/Accessory.h"
#include "game/resource/ResourceManager.h"

namespace Pawmark::Components {

namespace {
constexpr const char* kBody = "body";
constexpr const char* kEyeLeft = "eye_l";
constexpr const char* kEyeRight = "eye_r";

// Maps a byte to the shader's 0 to 1 range: 255 becomes 1.0 and 51 becomes 0.2.
float Channel(uint8_t value) {
    return static_cast<float>(value) / 255.0f;
}
}  // namespace

const Resource::ResourceManager* CatAppearance::LoadedTables() {
    const Resource::ResourceManager* resources = Resource::ResourceManager::Instance();
    // An existing manager with an empty fur table counts as not loaded, so the steps refuse to run
    // instead of building paths from missing rows.
    return resources && !resources->GetCatAttrFurDic().Empty() ? resources : nullptr;
}

bool CatAppearance::SetModel(int32_t breed) {
    if (!Ready()) return false;
    const std::string name = _resources->GetCatAttrFurModeling(breed);
    // The toon material is applied only after the load succeeds, since it has to go onto the new
    // model's parts.
    if (!_model->SetModelWithFilePath("Prefabs/Characters/" + name)) return false;
    return _model->ChangeModelMaterialAll(kToonShader);
}

// White leaves the base texture's own colours unchanged when the shader multiplies by it, and
// alpha 0 switches both pattern layers off. Without this reset, a cat with fewer layers could keep
// the pattern colours of the one drawn before it.
void CatAppearance::ClearModelColor() {
    if (!Ready()) return;
    for (const char* part : {kBody, kEyeLeft, kEyeRight})
        for (const char* property : {"_DiffuseColor", "_PatternColor", "_PatternColor2"})
            _model->ChangeModelColor(part, property, 1.0f, 1.0f, 1.0f, 0.0f);
}

bool CatAppearance::SetBaseTexture(int32_t baseTexture) {
    if (!Ready()) return false;
    return _model->ChangeModelTexture(
        kBody, "_DiffTex", "Characters/Textures/" + _resources->GetCatAttrPatternImage(baseTexture));
}

bool CatAppearance::SetBaseColor(int32_t baseColor) {
    if (!Ready()) return false;
    const Engine::Color32 c = _resources->GetCatAttrBaseColorColor(baseColor);
    // Alpha stays 0 here because the toon shader reads only the rgb of _DiffuseColor.
    return _model->ChangeModelColor(kBody, "_DiffuseColor", Channel(c.r), Channel(c.g), Channel(c.b), 0.0f);
}

bool CatAppearance::SetMainPatternTexture(int32_t mainPatternTexture) {
    if (!Ready()) return false;
    return _model->ChangeModelTexture(
        kBody, "_SubTex",
        "Characters/Textures/Pattern/" + _resources->GetCatAttrPatternImage(mainPatternTexture));
}

bool CatAppearance::SetMainPatternColor(int32_t mainPatternColor) {
    if (!Ready()) return false;
    const Engine::Color32 c = _resources->GetCatAttrPatternColorColor(mainPatternColor);
    // Alpha 1 is what makes the shader paint this layer; the texture alone shows nothing while the
    // alpha is 0.
    return _model->ChangeModelColor(kBody, "_PatternColor", Channel(c.r), Channel(c.g), Channel(c.b), 1.0f);
}

bool CatAppearance::SetSubPatternTexture(int32_t subPatternTexture) {
    if (!Ready()) return false;
    return _model->ChangeModelTexture(
        kBody, "_SubTex2",
        "Characters/Textures/Pattern/" + _resources->GetCatAttrPatternImage(subPatternTexture));
}

// Reads the same colour table as the main pattern, but writes the second layer's property.
bool CatAppearance::SetSubPatternColor(int32_t subPatternColor) {
    if (!Ready()) return false;
    const Engine::Color32 c = _resources->GetCatAttrPatternColorColor(subPatternColor);
    return _model->ChangeModelColor(kBody, "_PatternColor2", Channel(c.r), Channel(c.g), Channel(c.b), 1.0f);
}

bool CatAppearance::SetRightEyeTexture(int32_t eyeTexture) {
    if (!Ready()) return false;
    return _model->ChangeModelTexture(
        kEyeRight, "_DiffTex", "Characters/Textures/Eye/" + _resources->GetCatAttrEyeImage(eyeTexture));
}

bool CatAppearance::SetLeftEyeTexture(int32_t eyeTexture) {
    if (!Ready()) return false;
    return _model->ChangeModelTexture(
        kEyeLeft, "_DiffTex", "Characters/Textures/Eye/" + _resources->GetCatAttrEyeImage(eyeTexture));
}

bool CatAppearance::SetAccessary(int32_t accIndex, int32_t ferIndex) {
    if (!Ready()) return false;
    Resource::Accessory placement;
    // Placement depends on both the accessory and the fur. A pair without a row succeeds with
    // nothing attached, so Apply goes on to the next accessory.
    if (!_resources->FindAccessoryInfo(accIndex, ferIndex, placement)) return true;
    _model->AddBoneObject(placement._bone, "Prefabs/Accessory/" + placement._modeling, placement._image,
                          Engine::Vector3(placement._posX, placement._posY, placement._posZ),
                          Engine::Vector3(placement._rotateX, placement._rotateY, placement._rotateZ));
    return true;
}

bool CatAppearance::Apply(const GameData::CatGeneFields& g) {
    // The model comes first because the later steps address its parts by name. The result is not
    // checked here.
    SetModel(g._breed);
    ClearModelColor();
    // These lambdas and the && chains below stop at the first false, so their order decides which
    // steps have already been applied when one fails.
    const auto accessories = [&] {
        return SetAccessary(g._mainAccessary, g._breed) && SetAccessary(g._subAccessary, g._breed);
    };
    const auto eyes = [&] {
        return SetRightEyeTexture(g._rightEyeTexture) && SetLeftEyeTexture(g._leftEyeTexture);
    };
    switch (g._grade) {
        // Grade 1 is the full recipe, with both pattern layers.
        case 1:
            SetBaseTexture(g._baseTexture);
            return SetBaseColor(g._baseColor) && eyes() && SetMainPatternTexture(g._mainPatternTexture) &&
                   SetMainPatternColor(g._mainPatternColor) && SetSubPatternTexture(g._subPatternTexture) &&
                   SetSubPatternColor(g._subPatternColor) && accessories();
        // Grade 2 leaves out the second layer, whose alpha stays 0 from the reset.
        case 2:
            SetBaseTexture(g._baseTexture);
            return SetBaseColor(g._baseColor) && eyes() && SetMainPatternTexture(g._mainPatternTexture) &&
                   SetMainPatternColor(g._mainPatternColor) && accessories();
        // Grades 3 and 4 have a base colour but no pattern layers.
        case 3:
        case 4:
            SetBaseTexture(g._baseTexture);
            return SetBaseColor(g._baseColor) && eyes() && accessories();
        case 5:
            // Purebreds: the base texture gene names the breed; its left-eye value goes on the right
            // eye and its right-eye value on the left one.
            SetBaseTexture(_resources ? _resources->GetCatPurebredPattern(g._baseTexture) : 0);
            // The null checks protect the table lookups made before each step can test for itself;
            // without tables the 0 is never used and the step returns false. Base colour and
            // accessories are not touched for this grade, so the texture shows under the reset's
            // white.
            return SetRightEyeTexture(_resources ? _resources->GetCatPurebredEyeColorL(g._baseTexture) : 0) &&
                   SetLeftEyeTexture(_resources ? _resources->GetCatPurebredEyeColorR(g._baseTexture) : 0);
        default:
            return true;
    }
}

}  // namespace Pawmark::Components
