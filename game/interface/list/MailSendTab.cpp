/*
 * Fills the sent mailbox from the player's send list, reversed so that the last stored mail comes
 * first. UpdateList builds the whole index list anew at each call; with no player it sets an empty
 * one.
 */
#include "game/interface/list/MailSendTab.h"

#include "engine/core/GameObject.h"
#include "game/gamedata/PlayerManager.h"
#include "game/interface/list/MailListDelegate.h"

namespace Pawmark::Interface {

void MailSendTab::Awake() {
    if (!_listDelegate) _listDelegate = gameObject()->GetComponentInChildren<MailListDelegate>(true);
    // The delegate's flag defaults to received, so this tab has to switch it.
    if (MailListDelegate* list = _listDelegate.Get()) list->SetReceived(false);
}

std::vector<int32_t> MailSendTab::Indexes() const {
    std::vector<int32_t> indexes;
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    if (!player) return indexes;
    const auto& mails = player->GetMailSendList();
    for (auto it = mails.rbegin(); it != mails.rend(); ++it) indexes.push_back((*it)->_index);
    return indexes;
}

void MailSendTab::UpdateList() {
    if (MailListDelegate* list = _listDelegate.Get()) list->SetList(Indexes());
}

void MailSendTab::RegisterMembers(Engine::TypeInfo<MailSendTab>& info) {
    info.Field("_listDelegate", &MailSendTab::_listDelegate).Method("UpdateList", &MailSendTab::UpdateList);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::MailSendTab)
