#pragma once

#include "game/interface/cell/CatListCell.h"

namespace Pawmark::Interface {

class UITimer;

// A card of the care drawer's list: the cat's thumbnail (covered while it grows), serial, generation,
// grade icon, a countdown (growth while growing, else the wait after breeding) and the masks of a cat on
// the breeding market or one whose growth is done and waits to be collected.
class CareCatCell : public CatListCell {
public:
    void UpdateCell(int32_t index) override;
    void OnSelect() override;
    void DetailClickCallback();
    void GrowthMaskClickCallback();

    static void RegisterMembers(Engine::TypeInfo<CareCatCell>& info);

protected:
    CatListDelegate* FindDelegate() const override;
    bool ThumbnailType(Common::ListCatType& type) const override;

private:
    bool Growing() const;

    Engine::Ref<Widgets::UISprite> _hideImageUS;
    Engine::Ref<Widgets::UISprite> _normalUS;
    Engine::Ref<Widgets::UISprite> _selectedUS;
    Engine::Ref<Widgets::UILabel> _serialNumberUL;
    Engine::Ref<Widgets::UILabel> _genUL;
    Engine::Ref<Widgets::UILabel> _crossBreedSpeedUL;
    Engine::Ref<UITimer> _crossBreedWaitingTimer;
    Engine::Ref<Engine::GameObject> _crossBreedBlockUS;
    Engine::Ref<Engine::GameObject> _growthBlockUS;
    Engine::Ref<Widgets::UISprite> _classUS;
};

}  // namespace Pawmark::Interface
