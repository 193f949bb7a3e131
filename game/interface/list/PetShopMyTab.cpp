/*
 * Feeds the player's own pet-shop offers to the shared market screen and starts it in descending
 * order.
 */
#include "game/interface/list/PetShopMyTab.h"

#include "game/gamedata/PlayerManager.h"

namespace Pawmark::Interface {

void PetShopMyTab::Awake() {
    _catAscending = false;
    // The base call is still needed: it finds the delegate and sets its kind.
    MarketListTab::Awake();
}

std::vector<const GameData::OwnedCat*> PetShopMyTab::Offers() const {
    std::vector<const GameData::OwnedCat*> cats;
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    if (!player) return cats;
    for (const auto& cat : player->GetPetShopMyCatList()) cats.push_back(cat.get());
    return cats;
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::PetShopMyTab)
