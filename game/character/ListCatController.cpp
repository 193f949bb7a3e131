#include "game/character/ListCatController.h"

#include "engine/core/TypeInfo.h"
#include "game/character/CatAppearance.h"
#include "game/character/CharacterModel.h"
#include "game/gamedata/PlayerManager.h"

namespace Pawmark::Controller {

namespace {
// The recipe on this controller's model with the loaded content tables (either may be missing).
Components::CatAppearance Appearance(Components::CharacterModel* model) {
    return Components::CatAppearance(model, Components::CatAppearance::LoadedTables());
}
}  // namespace

void ListCatController::RegisterMembers(Engine::TypeInfo<ListCatController>& t) {
    t.Field("_characterModel", &ListCatController::_characterModel);
}

CatGeneticInfo ListCatController::GetCatGeneticInfo(int32_t serial, Common::ListCatType catType) const {
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    if (!player) return CatGeneticInfo{};
    return CatGeneticInfo::Find(*player, serial, catType);
}

bool ListCatController::LoadResource(int32_t serial, Common::ListCatType catType) {
    Components::CharacterModel* model = _characterModel.Get();
    const Resource::ResourceManager* resources = Components::CatAppearance::LoadedTables();
    if (!model || !resources) return false;
    const CatGeneticInfo genes = GetCatGeneticInfo(serial, catType);
    model->ClearModel();
    if (genes._breed < 1) return false;
    return Components::CatAppearance(model, resources).Apply(genes);
}

void ListCatController::ClearModelColor() {
    Appearance(_characterModel.Get()).ClearModelColor();
}
bool ListCatController::SetModel(int32_t breed) {
    return Appearance(_characterModel.Get()).SetModel(breed);
}
bool ListCatController::SetBaseTexture(int32_t v) {
    return Appearance(_characterModel.Get()).SetBaseTexture(v);
}
bool ListCatController::SetBaseColor(int32_t v) {
    return Appearance(_characterModel.Get()).SetBaseColor(v);
}
bool ListCatController::SetMainPatternTexture(int32_t v) {
    return Appearance(_characterModel.Get()).SetMainPatternTexture(v);
}
bool ListCatController::SetMainPatternColor(int32_t v) {
    return Appearance(_characterModel.Get()).SetMainPatternColor(v);
}
bool ListCatController::SetSubPatternTexture(int32_t v) {
    return Appearance(_characterModel.Get()).SetSubPatternTexture(v);
}
bool ListCatController::SetSubPatternColor(int32_t v) {
    return Appearance(_characterModel.Get()).SetSubPatternColor(v);
}
bool ListCatController::SetRightEyeTexture(int32_t v) {
    return Appearance(_characterModel.Get()).SetRightEyeTexture(v);
}
bool ListCatController::SetLeftEyeTexture(int32_t v) {
    return Appearance(_characterModel.Get()).SetLeftEyeTexture(v);
}
bool ListCatController::SetAccessary(int32_t accIndex, int32_t ferIndex) {
    return Appearance(_characterModel.Get()).SetAccessary(accIndex, ferIndex);
}

}  // namespace Pawmark::Controller

ENGINE_REGISTER_COMPONENT(Pawmark::Controller::ListCatController)
