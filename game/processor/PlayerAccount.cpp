#include "game/processor/PlayerAccount.h"

#include "game/processor/ProcessorRequests.h"

namespace Pawmark::Processor {

void PlayerAccount::Load() {
    ProcessorRequests::LoadPlayerAccount(_userId, _privateKey);
}

void PlayerAccount::SendSigned(Engine::Component* sender, Common::NetworkProtocolType protocol,
                               const Engine::JsonValue& data, std::string_view done,
                               std::string_view fail) const {
    ProcessorRequests::SendSigned(sender, protocol, data, _userId, _privateKey, done, fail);
}

}  // namespace Pawmark::Processor
