#pragma once

#include <cstdint>

#include "game/interface/list/CatListDelegate.h"

namespace Pawmark::GameData {
class ReceiveMail;
class SendMail;
}  // namespace Pawmark::GameData

namespace Pawmark::Interface {

// The delegate of a mailbox list, received or sent; its entries are mail indexes. A tap marks the mail
// and redraws the list.
class MailListDelegate : public CatListDelegate {
public:
    void SetReceived(bool received) { _received = received; }
    bool received() const { return _received; }
    const GameData::ReceiveMail* ReceivedMail(int32_t index) const;
    const GameData::SendMail* SentMail(int32_t index) const;

    void SelectItem(int32_t index) override;

    static void RegisterMembers(Engine::TypeInfo<MailListDelegate>& info);

private:
    bool _received = true;
};

}  // namespace Pawmark::Interface
