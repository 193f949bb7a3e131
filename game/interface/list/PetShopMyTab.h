#pragma once

#include "game/interface/list/MarketListTab.h"

namespace Pawmark::Interface {

// The player's own pet-shop offers, searched by owner name; shown in reverse sort order until the
// order toggle is used.
class PetShopMyTab : public MarketListTab {
public:
    static void RegisterMembers(Engine::TypeInfo<PetShopMyTab>& info) { info.Inherit<MarketListTab>(); }

protected:
    void Awake() override;
    MarketCatListDelegate::Market market() const override { return MarketCatListDelegate::Market::PETSHOP; }
    bool own() const override { return true; }
    Controller::CatSortList sortList() const override { return Controller::CatSortList::PETSHOP_MY_CAT; }
    std::vector<const GameData::OwnedCat*> Offers() const override;
};

}  // namespace Pawmark::Interface
