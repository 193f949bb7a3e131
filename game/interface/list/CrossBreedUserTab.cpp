/*
 * Feeds the base tab with the breeding offers held in the player state, as borrowed pointers in
 * stored order; filtering and sorting follow in MarketListTab::Serials.
 */
#include "game/interface/list/CrossBreedUserTab.h"

#include "game/gamedata/PlayerManager.h"

namespace Pawmark::Interface {

std::vector<const GameData::OwnedCat*> CrossBreedUserTab::Offers() const {
    std::vector<const GameData::OwnedCat*> cats;
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    if (!player) return cats;
    for (const auto& cat : player->GetCrossBreedCatList()) cats.push_back(cat.get());
    return cats;
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::CrossBreedUserTab)
