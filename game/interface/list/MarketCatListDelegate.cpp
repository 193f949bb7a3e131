/*
 * Ties a market list to its part of the player state. SetKind stores the market and whose offers
 * are shown; from these two values come the cat type, the place a serial is looked up and the
 * popup a tap opens.
 */
#include "game/interface/list/MarketCatListDelegate.h"

#include "engine/base/JsonValue.h"
#include "game/gamedata/PlayerManager.h"
#include "game/interface/list/InterfaceCalls.h"

namespace Pawmark::Interface {

void MarketCatListDelegate::SetKind(Market market, bool own) {
    _market = market;
    _own = own;
}

Common::ListCatType MarketCatListDelegate::catType() const {
    // Own cats on the breeding market are ordinary owned cats, so they use MY_CAT, in step with
    // the lookup in Cat.
    if (_market == Market::CROSSBREED)
        return _own ? Common::ListCatType::MY_CAT : Common::ListCatType::CROSSBREED_CAT;
    return _own ? Common::ListCatType::PETSHOP_MY_CAT : Common::ListCatType::PETSHOP_USER_CAT;
}

const GameData::OwnedCat* MarketCatListDelegate::Cat(int32_t serial) const {
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    if (!player) return nullptr;
    if (_market == Market::CROSSBREED)
        return _own ? player->GetOwnedCatWithSerial(serial) : player->GetCrossBreedCatWithSerial(serial);
    // The cast gives both pet-shop branches the common type, a pointer to OwnedCat.
    return _own ? static_cast<const GameData::OwnedCat*>(player->GetPetShopMyCatWithSerial(serial))
                : player->GetPetShopUserCatWithSerial(serial);
}

void MarketCatListDelegate::SelectItem(int32_t serial) {
    // The base class handles the tap first; the result of the popup call is ignored, so without
    // that popup method nothing more happens.
    CatListDelegate::SelectItem(serial);
    // The detail popups take the serial and the list the cat is in.
    Engine::JsonValue which = Engine::JsonValue::MakeObject();
    which.Set("serial", Engine::JsonValue(int64_t{serial}));
    which.Set("catType", Engine::JsonValue(int64_t{static_cast<int32_t>(catType())}));
    InterfaceCalls::Call(
        _market == Market::CROSSBREED ? "ShowCrossBreedCatDetailInfoPopup" : "ShowPetShopCatDetailInfoPopup",
        which);
}

void MarketCatListDelegate::RegisterMembers(Engine::TypeInfo<MarketCatListDelegate>& info) {
    info.Inherit<CatListDelegate>();
    info.Method("SelectItem", &MarketCatListDelegate::SelectItem);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::MarketCatListDelegate)
