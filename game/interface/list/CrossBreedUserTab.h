/*
 * Fixes the answers the shared market screen asks of a subclass: breeding market, not own, its own
 * sort list.
 */
#pragma once

#include "game/interface/list/MarketListTab.h"

namespace Pawmark::Interface {

// The other players' breeding offers, searched by owner name.
class CrossBreedUserTab : public MarketListTab {
public:
    static void RegisterMembers(Engine::TypeInfo<CrossBreedUserTab>& info) { info.Inherit<MarketListTab>(); }

protected:
    MarketCatListDelegate::Market market() const override {
        return MarketCatListDelegate::Market::CROSSBREED;
    }
    // With the market above, false makes the delegate look serials up in the crossbreed cat list.
    bool own() const override { return false; }
    Controller::CatSortList sortList() const override { return Controller::CatSortList::CROSSBREED_USER_CAT; }
    std::vector<const GameData::OwnedCat*> Offers() const override;
};

}  // namespace Pawmark::Interface
