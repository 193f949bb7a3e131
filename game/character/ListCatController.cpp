/*
 * Turns a cat's serial and list type into a model: the gene block is looked up through the player
 * state, the old model is cleared and CatAppearance builds the new one from the genes.
 */
#include "game/character/ListCatController.h"

#include "engine/core/TypeInfo.h"
#include "game/character/CatAppearance.h"
#include "game/character/CharacterModel.h"
#include "game/gamedata/PlayerManager.h"

namespace Pawmark::Controller {

void ListCatController::RegisterMembers(Engine::TypeInfo<ListCatController>& t) {
    t.Inherit<CatModelController>();
}

CatGeneticInfo ListCatController::GetCatGeneticInfo(int32_t serial, Common::ListCatType catType) const {
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    if (!player) return CatGeneticInfo{};
    return CatGeneticInfo::Find(*player, serial, catType);
}

// Without a holder or tables the old model stays. Once those exist it is cleared before the breed
// test, so an invalid cat leaves an empty slot.
bool ListCatController::LoadResource(int32_t serial, Common::ListCatType catType) {
    Components::CharacterModel* model = _characterModel.Get();
    const Resource::ResourceManager* resources = Components::CatAppearance::LoadedTables();
    if (!model || !resources) return false;
    const CatGeneticInfo genes = GetCatGeneticInfo(serial, catType);
    model->ClearModel();
    if (genes._breed < 1) return false;
    return Components::CatAppearance(model, resources).Apply(genes);
}

}  // namespace Pawmark::Controller

ENGINE_REGISTER_COMPONENT(Pawmark::Controller::ListCatController)
