/*
 * Collects the pet-shop offers of other users as borrowed pointers; without a player the list is
 * empty, and MarketListTab then filters and sorts what it gets.
 */
#include "game/interface/list/PetShopUserTab.h"

#include "game/gamedata/PlayerManager.h"

namespace Pawmark::Interface {

std::vector<const GameData::OwnedCat*> PetShopUserTab::Offers() const {
    std::vector<const GameData::OwnedCat*> cats;
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    if (!player) return cats;
    for (const auto& cat : player->GetPetShopUserCatList()) cats.push_back(cat.get());
    return cats;
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::PetShopUserTab)
