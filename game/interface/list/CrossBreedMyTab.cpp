/*
 * Supplies the rows of the player's own breeding list: it takes the owned cats flagged as breeding
 * and widens the base search with the player's name.
 */
#include "game/interface/list/CrossBreedMyTab.h"

#include "game/gamedata/PlayerManager.h"

namespace Pawmark::Interface {

std::vector<const GameData::OwnedCat*> CrossBreedMyTab::Offers() const {
    std::vector<const GameData::OwnedCat*> cats;
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    if (!player) return cats;
    for (const auto& cat : player->GetOwnedCatDic()) {
        if (cat->_crossBreeding) cats.push_back(cat.get());
    }
    return cats;
}

// The player's name belongs to every row here, so when it contains the text the whole list stays;
// otherwise the owner-name match decides.
bool CrossBreedMyTab::Matches(const GameData::OwnedCat& cat, const std::string& text) const {
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    return (player && player->GetPlayerName().find(text) != std::string::npos) ||
           MarketListTab::Matches(cat, text);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::CrossBreedMyTab)
