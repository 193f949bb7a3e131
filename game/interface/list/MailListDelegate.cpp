/*
 * Looks mails up by index in the player state for a mailbox list and redraws the list after a tap.
 * Both lookups work whatever SetReceived chose, so the caller picks the one that fits received().
 */
#include "game/interface/list/MailListDelegate.h"

#include "game/gamedata/PlayerManager.h"

namespace Pawmark::Interface {

// Compares the mail's own _index, not its place in the list; the pointer is borrowed from the
// player state, null when nothing matches.
const GameData::ReceiveMail* MailListDelegate::ReceivedMail(int32_t index) const {
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    if (!player) return nullptr;
    for (const auto& mail : player->GetMailReceiveList()) {
        if (mail->_index == index) return mail.get();
    }
    return nullptr;
}

const GameData::SendMail* MailListDelegate::SentMail(int32_t index) const {
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    if (!player) return nullptr;
    for (const auto& mail : player->GetMailSendList()) {
        if (mail->_index == index) return mail.get();
    }
    return nullptr;
}

void MailListDelegate::SelectItem(int32_t index) {
    CatListDelegate::SelectItem(index);
    RefreshList();
}

void MailListDelegate::RegisterMembers(Engine::TypeInfo<MailListDelegate>& info) {
    info.Inherit<CatListDelegate>();
    info.Method("SelectItem", &MailListDelegate::SelectItem);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::MailListDelegate)
