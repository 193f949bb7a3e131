/*
 * Shows one mail of a mailbox that holds either received or sent mail, each kind read through its
 * own lookup in the delegate. The record's serial is the mail's index here, while the cat in a
 * mail has its own serial, used for the thumbnail alone. A received mail's type decides its
 * picture, its state text and the popup a tap opens; sent mail counts as type 0. UpdateData
 * requests the thumbnail before it calls UpdateCell, which then switches the picture on or off.
 */
#include "game/interface/cell/MailCell.h"

#include "game/gamedata/ReceiveMail.h"
#include "game/gamedata/SendMail.h"
#include "game/interface/list/InterfaceCalls.h"
#include "game/interface/list/MailListDelegate.h"
#include "game/language/LanguageManager.h"
#include "game/utils/UITimer.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"
#include "widgets/UITexture.h"

namespace Pawmark::Interface {

namespace {
// Values of ReceiveMail's _type that this cell tells apart.
constexpr int32_t kPresent = 1;
constexpr int32_t kSaleProceeds = 2;
constexpr int32_t kBreedingProceeds = 3;
// Language keys of the state text.
constexpr int32_t kSoldStateKey = 305;
constexpr int32_t kBredStateKey = 304;

// Null when the delegate is null or of another kind, so one check covers both.
MailListDelegate* Mailbox(CatListDelegate* delegate) {
    return dynamic_cast<MailListDelegate*>(delegate);
}
}  // namespace

CatListDelegate* MailCell::FindDelegate() const {
    return GetComponentInParent<MailListDelegate>();
}

// 0 stands for sent mail, a missing mailbox or an index the mailbox can't find; it matches none of
// the constants above.
int32_t MailCell::MailType() const {
    MailListDelegate* mailbox = Mailbox(_delegate);
    const GameData::ReceiveMail* mail =
        mailbox && mailbox->received() ? mailbox->ReceivedMail(_serial) : nullptr;
    return mail ? mail->_type : 0;
}

bool MailCell::ThumbnailType(Common::ListCatType& type) const {
    // Only the proceeds of a sale or a breeding carry a cat.
    const int32_t mailType = MailType();
    type = Common::ListCatType::MAIL_CAT;
    return mailType == kSaleProceeds || mailType == kBreedingProceeds;
}

// Needs no check for a received mailbox, because RequestThumbnail calls ThumbnailType first and
// that is false for sent mail. The -1 makes RequestThumbnail stop, where 0 would pass as a cat.
int32_t MailCell::ThumbnailSerial() const {
    MailListDelegate* mailbox = Mailbox(_delegate);
    const GameData::ReceiveMail* mail = mailbox ? mailbox->ReceivedMail(_serial) : nullptr;
    return mail ? mail->_catSerial : -1;
}

void MailCell::UpdateCell(int32_t index) {
    MailListDelegate* mailbox = Mailbox(_delegate);
    if (!mailbox || !mailbox->HasEntry(index)) return;
    const bool selected = mailbox->EntryAt(index) == mailbox->selectedSerial();
    if (Widgets::UISprite* normal = _normalUS.Get()) normal->SetEnabled(!selected);
    if (Widgets::UISprite* sprite = _selectedUS.Get()) sprite->SetEnabled(selected);
    // Sent mail is finished in this branch: it fills no timer and no state text.
    if (!mailbox->received()) {
        const GameData::SendMail* mail = mailbox->SentMail(mailbox->EntryAt(index));
        if (!mail) return;
        if (Widgets::UILabel* label = _userNameUL.Get()) label->SetText(mail->_targetUserId);
        if (Widgets::UILabel* label = _dateUL.Get()) label->SetText(mail->_date);
        if (Engine::GameObject* box = _boxImage.Get()) box->SetActive(true);
        return;
    }
    const GameData::ReceiveMail* mail = mailbox->ReceivedMail(mailbox->EntryAt(index));
    if (!mail) return;
    if (Widgets::UILabel* label = _userNameUL.Get()) label->SetText(mail->_targetUserId);
    if (Widgets::UILabel* label = _dateUL.Get()) label->SetText(mail->_date);
    if (UITimer* timer = _remainTimer.Get())
        timer->StartTimer(mail->_schedule._startTime, mail->_schedule._remainTime);
    const bool present = mail->_type == kPresent;
    if (Engine::GameObject* box = _boxImage.Get()) box->SetActive(present);
    // Box and thumbnail are opposites, and both are set each time because a recycled cell may have
    // shown the other kind before.
    if (Widgets::UITexture* image = _imageUT.Get()) image->SetEnabled(!present);
    if (Widgets::UILabel* state = _stateUL.Get()) {
        state->SetEnabled(!present);
        Language::LanguageManager* language = Language::LanguageManager::Instance();
        // Type 2 picks text 305; the other types that get this far pick 304.
        if (!present && language)
            state->SetText(
                language->GetLanguageString(mail->_type == kSaleProceeds ? kSoldStateKey : kBredStateKey));
    }
}

void MailCell::OnSelect() {
    if (_delegate && _delegate->HasEntry(_index)) _delegate->SelectItem(_serial);
}

// Type 0 takes the else branch too, so sent mail opens the box popup, which is called without an
// index.
void MailCell::DetailClickCallback() {
    const int32_t type = MailType();
    if (type == kSaleProceeds || type == kBreedingProceeds)
        InterfaceCalls::Call("ShowMailCatDetailInfoPopup", static_cast<int>(_serial));
    else
        InterfaceCalls::Call("ShowPetShopBoxInfoPopup");
}

void MailCell::ReceiveClickCallback() {
    // Type 0 falls to the default, so nothing opens for sent mail.
    switch (MailType()) {
        case kPresent:
            InterfaceCalls::Call("ShowMailReceivePresentPopup", static_cast<int>(_serial));
            break;
        case kSaleProceeds:
            InterfaceCalls::Call("ShowMailReceiveAuctionPopup", static_cast<int>(_serial));
            break;
        case kBreedingProceeds:
            InterfaceCalls::Call("ShowMailReceiveBreedAuctionPopup", static_cast<int>(_serial));
            break;
        default:
            break;
    }
}

void MailCell::DeleteClickCallback() {
    InterfaceCalls::Call("ShowMailSendDeleteMessagePopup", static_cast<int>(_serial));
}

void MailCell::CopyClickCallback() {
    MailListDelegate* mailbox = Mailbox(_delegate);
    if (!mailbox) return;
    // Either way the text copied is the one UpdateCell puts in the name label.
    if (mailbox->received()) {
        if (const GameData::ReceiveMail* mail = mailbox->ReceivedMail(_serial))
            InterfaceCalls::CopyToClipboard(mail->_targetUserId);
    } else if (const GameData::SendMail* mail = mailbox->SentMail(_serial)) {
        InterfaceCalls::CopyToClipboard(mail->_targetUserId);
    }
}

void MailCell::RegisterMembers(Engine::TypeInfo<MailCell>& info) {
    info.Inherit<CatListCell>();
    info.Field("_userNameUL", &MailCell::_userNameUL)
        .Field("_dateUL", &MailCell::_dateUL)
        .Field("_stateUL", &MailCell::_stateUL)
        .Field("_remainTimer", &MailCell::_remainTimer)
        .Field("_boxImage", &MailCell::_boxImage)
        .Field("_normalUS", &MailCell::_normalUS)
        .Field("_selectedUS", &MailCell::_selectedUS)
        .Method("DetailClickCallback", &MailCell::DetailClickCallback)
        .Method("ReceiveClickCallback", &MailCell::ReceiveClickCallback)
        .Method("DeleteClickCallback", &MailCell::DeleteClickCallback)
        .Method("CopyClickCallback", &MailCell::CopyClickCallback);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::MailCell)
