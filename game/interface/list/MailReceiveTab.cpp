/*
 * Fills the received mailbox: Awake finds the delegate and marks it as received, then UpdateList
 * reads the player state afresh and hands over the indexes. Without a player the list becomes
 * empty.
 */
#include "game/interface/list/MailReceiveTab.h"

#include "engine/core/GameObject.h"
#include "game/gamedata/PlayerManager.h"
#include "game/interface/list/MailListDelegate.h"

namespace Pawmark::Interface {

void MailReceiveTab::Awake() {
    // A delegate already set in the field is kept; the search is the fallback.
    if (!_listDelegate) _listDelegate = gameObject()->GetComponentInChildren<MailListDelegate>(true);
    if (MailListDelegate* list = _listDelegate.Get()) list->SetReceived(true);
}

std::vector<int32_t> MailReceiveTab::Indexes() const {
    std::vector<int32_t> indexes;
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    if (!player) return indexes;
    const auto& mails = player->GetMailReceiveList();
    // Stored indexes 3, 5, 9 come out as 9, 5, 3.
    for (auto it = mails.rbegin(); it != mails.rend(); ++it) indexes.push_back((*it)->_index);
    return indexes;
}

void MailReceiveTab::UpdateList() {
    if (MailListDelegate* list = _listDelegate.Get()) list->SetList(Indexes());
}

void MailReceiveTab::RegisterMembers(Engine::TypeInfo<MailReceiveTab>& info) {
    info.Field("_listDelegate", &MailReceiveTab::_listDelegate)
        .Method("UpdateList", &MailReceiveTab::UpdateList);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::MailReceiveTab)
