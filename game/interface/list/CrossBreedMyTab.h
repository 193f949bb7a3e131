#pragma once

#include "game/interface/list/MarketListTab.h"

namespace Pawmark::Interface {

// The player's own cats on the breeding market; a search matches the player's own name or the cat's owner.
class CrossBreedMyTab : public MarketListTab {
public:
    static void RegisterMembers(Engine::TypeInfo<CrossBreedMyTab>& info) { info.Inherit<MarketListTab>(); }

protected:
    MarketCatListDelegate::Market market() const override {
        return MarketCatListDelegate::Market::CROSSBREED;
    }
    bool own() const override { return true; }
    Controller::CatSortList sortList() const override { return Controller::CatSortList::CROSSBREED_MY_CAT; }
    std::vector<const GameData::OwnedCat*> Offers() const override;
    bool Matches(const GameData::OwnedCat& cat, const std::string& text) const override;
};

}  // namespace Pawmark::Interface
