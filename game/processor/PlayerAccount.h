#pragma once

#include <string>
#include <string_view>

#include "engine/base/JsonValue.h"
#include "engine/core/Component.h"
#include "game/common/NetworkProtocolType.h"

namespace Pawmark::Processor {

// The logged-in player's user id and private key, as a processor copies them when it wakes, and the
// signed send that uses them. Both stay empty without a player.
class PlayerAccount {
public:
    void Load();

    const std::string& UserId() const { return _userId; }

    // Signs data with the private key and posts it for protocol as ProcessorRequests::SendSigned does.
    void SendSigned(Engine::Component* sender, Common::NetworkProtocolType protocol,
                    const Engine::JsonValue& data, std::string_view done, std::string_view fail) const;

private:
    std::string _userId;
    std::string _privateKey;
};

}  // namespace Pawmark::Processor
