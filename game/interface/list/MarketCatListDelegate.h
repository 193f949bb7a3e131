#pragma once

#include <cstdint>

#include "game/common/ListCatType.h"
#include "game/interface/list/CatListDelegate.h"

namespace Pawmark::GameData {
class OwnedCat;
}

namespace Pawmark::Interface {

// The delegate of a market list: the player's own or the others' offers on the breeding market or in
// the pet shop. Its screen tells it which; the cells read the offer, the name to show and what a tap
// opens from it.
class MarketCatListDelegate : public CatListDelegate {
public:
    enum class Market : int32_t { CROSSBREED = 0, PETSHOP = 1 };

    void SetKind(Market market, bool own);
    Market market() const { return _market; }
    bool own() const { return _own; }
    // Where a cat of this list lives in the player state (and which thumbnail it gets).
    Common::ListCatType catType() const;
    // The offer of that serial in this list's part of the player state, or null.
    const GameData::OwnedCat* Cat(int32_t serial) const;

    // Records the tap and opens the offer's detail popup.
    void SelectItem(int32_t serial) override;

    static void RegisterMembers(Engine::TypeInfo<MarketCatListDelegate>& info);

private:
    Market _market = Market::CROSSBREED;
    bool _own = true;
};

}  // namespace Pawmark::Interface
