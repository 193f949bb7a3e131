#pragma once

#include "game/interface/cell/CatListCell.h"

namespace Pawmark::Interface {

class UITimer;

// A row of the mailbox, received or sent: the other player's name, the date, and for received mail the
// time left to collect it. A present or a sent box shows the box; the proceeds of a sale or a breeding
// show the cat's thumbnail and what happened to it.
class MailCell : public CatListCell {
public:
    void UpdateCell(int32_t index) override;
    void OnSelect() override;
    void DetailClickCallback();
    void ReceiveClickCallback();
    void DeleteClickCallback();
    void CopyClickCallback();

    static void RegisterMembers(Engine::TypeInfo<MailCell>& info);

protected:
    CatListDelegate* FindDelegate() const override;
    bool ThumbnailType(Common::ListCatType& type) const override;
    int32_t ThumbnailSerial() const override;

private:
    int32_t MailType() const;

    Engine::Ref<Widgets::UILabel> _userNameUL;
    Engine::Ref<Widgets::UILabel> _dateUL;
    Engine::Ref<Widgets::UILabel> _stateUL;
    Engine::Ref<UITimer> _remainTimer;
    Engine::Ref<Engine::GameObject> _boxImage;
    Engine::Ref<Widgets::UISprite> _normalUS;
    Engine::Ref<Widgets::UISprite> _selectedUS;
};

}  // namespace Pawmark::Interface
