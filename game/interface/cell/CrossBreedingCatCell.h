#pragma once

#include "game/interface/cell/CatListCell.h"

namespace Pawmark::Interface {

// A card of the breeding popup's partner list: the cat's thumbnail, serial, generation and grade icon.
// The empty records that fill the last row hide the card.
class CrossBreedingCatCell : public CatListCell {
public:
    void UpdateCell(int32_t index) override;
    void OnSelect() override;
    void DetailClickCallback();
    void CopyClickCallback();

    static void RegisterMembers(Engine::TypeInfo<CrossBreedingCatCell>& info);

protected:
    CatListDelegate* FindDelegate() const override;
    bool ThumbnailType(Common::ListCatType& type) const override;

private:
    Engine::Ref<Engine::GameObject> _visible;
    Engine::Ref<Widgets::UISprite> _normalUS;
    Engine::Ref<Widgets::UISprite> _selectedUS;
    Engine::Ref<Widgets::UILabel> _serialNumberUL;
    Engine::Ref<Widgets::UILabel> _genUL;
    Engine::Ref<Widgets::UISprite> _classUS;
};

}  // namespace Pawmark::Interface
