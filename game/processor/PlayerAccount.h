#pragma once

#include <string>

#include "engine/base/JsonValue.h"
#include "engine/core/Component.h"
#include "game/common/NetworkProtocolType.h"
#include "game/common/OperationTable.h"

namespace Pawmark::Processor {

// The logged-in player's user id and private key, as a processor copies them when it wakes, and the
// sends every request goes through. A send takes its reply handlers and its spinner from the operation
// table, so an operation's handler names are written there and in the sender's method table only.
// Nothing is sent (nor signed) and no spinner shows without a transport.
class PlayerAccount {
public:
    using Requester = Common::OperationTable::Requester;

    PlayerAccount() = default;
    // An account that is not (yet) the stored player's: the login in progress.
    PlayerAccount(std::string userId, std::string privateKey);

    // Copies the player's user id and private key; both stay as they are without a player.
    void Load();

    const std::string& UserId() const { return _userId; }

    // Signs data with the private key, wraps it in the game-request envelope for the user id and sends it.
    void SendSigned(Engine::Component* sender, Common::NetworkProtocolType protocol,
                    const Engine::JsonValue& data, Requester requester = Requester::Primary) const;

    // Posts body as it stands, replies going to the handlers that requester of protocol names.
    static void Send(Engine::Component* sender, Common::NetworkProtocolType protocol, Engine::JsonValue body,
                     Requester requester = Requester::Primary);

private:
    std::string _userId;
    std::string _privateKey;
};

}  // namespace Pawmark::Processor
