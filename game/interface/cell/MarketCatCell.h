#pragma once

#include "game/interface/cell/CatListCell.h"

namespace Pawmark::Interface {

class UITimer;

// A card of a market list: the offer's thumbnail, the seller's name (the player's own on their own
// lists), serial, generation, breeding speed, price, grade icon for A and S, the wait after breeding and
// the time the offer has left. On the player's own lists an offer whose time ran out is masked, and
// tapping the mask takes it back from the market.
class MarketCatCell : public CatListCell {
public:
    void UpdateCell(int32_t index) override;
    void OnSelect() override;
    void OnEndTimerCallback();
    void CopyClickCallback();
    void MaskClickCallback();

    static void RegisterMembers(Engine::TypeInfo<MarketCatCell>& info);

protected:
    CatListDelegate* FindDelegate() const override;
    bool ThumbnailType(Common::ListCatType& type) const override;

private:
    Engine::Ref<Widgets::UILabel> _userNameUL;
    Engine::Ref<Widgets::UILabel> _serialNumberUL;
    Engine::Ref<Widgets::UILabel> _genUL;
    Engine::Ref<UITimer> _crossBreedWaitingTimer;
    Engine::Ref<UITimer> _crossBreedRemainTime;
    Engine::Ref<Widgets::UILabel> _crossBreedSpeedUL;
    Engine::Ref<Widgets::UISprite> _normalUS;
    Engine::Ref<Widgets::UISprite> _selectedUS;
    Engine::Ref<Widgets::UILabel> _priceUL;
    Engine::Ref<Engine::GameObject> _blockUS;
    Engine::Ref<Widgets::UISprite> _classUS;
};

}  // namespace Pawmark::Interface
