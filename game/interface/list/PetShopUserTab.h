/*
 * Binds the shared market screen to the pet shop's user side through four overrides and keeps the
 * base search and Awake.
 */
#pragma once

#include "game/interface/list/MarketListTab.h"

namespace Pawmark::Interface {

// The other players' pet-shop offers, searched by owner name.
class PetShopUserTab : public MarketListTab {
public:
    static void RegisterMembers(Engine::TypeInfo<PetShopUserTab>& info) { info.Inherit<MarketListTab>(); }

protected:
    MarketCatListDelegate::Market market() const override { return MarketCatListDelegate::Market::PETSHOP; }
    bool own() const override { return false; }
    // The sort list goes to CatListSorter together with the chosen sort and direction.
    Controller::CatSortList sortList() const override { return Controller::CatSortList::PETSHOP_USER_CAT; }
    std::vector<const GameData::OwnedCat*> Offers() const override;
};

}  // namespace Pawmark::Interface
