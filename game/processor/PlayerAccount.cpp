/*
 * Sends a processor's requests through the network manager, either signed with the stored
 * credentials or as they stand. The credentials come from the constructor or from Load, one of
 * which has to supply them before SendSigned can sign for a player. Both sends ask Transport for
 * the manager first and stop when it is null. Both end in Post, which looks up the reply handlers,
 * hands the request over and then shows the spinner.
 */
#include "game/processor/PlayerAccount.h"

#include <utility>

#include "game/common/RefusalLog.h"
#include "game/gamedata/PlayerManager.h"
#include "game/helper/EnumHelper.h"
#include "game/network/NetworkGenerator.h"
#include "game/network/NetworkManager.h"
#include "game/processor/ProcessorNotices.h"

namespace Pawmark::Processor {

namespace {
using Common::NetworkProtocolType;
using Common::OperationTable;
using Engine::JsonValue;
using Network::NetworkManager;

// The transport, or null with one log line the first time a send finds none.
NetworkManager* Transport(NetworkProtocolType protocol) {
    NetworkManager* network = NetworkManager::Instance();
    if (!network) {
        // A protocol value without a name still gets a readable log line through value_or.
        Common::RefusalLog::Missing(
            "the network manager",
            "request " + Helper::EnumHelper::GetEnumSringValue(protocol).value_or("of an unknown operation"));
    }
    return network;
}

void Post(NetworkManager& network, Engine::Component* sender, NetworkProtocolType protocol, JsonValue body,
          PlayerAccount::Requester requester) {
    const OperationTable::Dispatch dispatch = OperationTable::DispatchOf(protocol, requester);
    network.ExecuteNetwork(protocol, std::move(body), sender, std::string(dispatch.successHandler),
                           std::string(dispatch.failHandler));
    // The spinner's key is the protocol number, so a reply handler has to release it under the
    // same protocol.
    if (dispatch.showsSpinner) ProcessorNotices::ShowSpinner(static_cast<int32_t>(protocol));
}
}  // namespace

PlayerAccount::PlayerAccount(std::string userId, std::string privateKey)
    : _userId(std::move(userId)), _privateKey(std::move(privateKey)) {}

void PlayerAccount::Load() {
    // Both strings are copies, so a later change in the player state is not seen here until Load
    // runs again.
    if (GameData::PlayerManager* player = GameData::PlayerManager::Instance()) {
        _userId = player->GetPlayerName();
        _privateKey = player->PrivateKey();
    }
}

void PlayerAccount::SendSigned(Engine::Component* sender, NetworkProtocolType protocol, const JsonValue& data,
                               Requester requester) const {
    NetworkManager* network = Transport(protocol);
    // Nothing is signed for a request that cannot go out.
    if (!network) return;
    // Signed at the server's time as the login taught it: device time less the offset it measured.
    Helper::TimeSpan offset;
    // With a device clock at 12:00:10 and a delay of 10 seconds, the request is signed for
    // 12:00:00. Without a player the offset keeps its default value.
    if (GameData::PlayerManager* player = GameData::PlayerManager::Instance()) offset = player->TimeDelay();
    Post(*network, sender, protocol,
         Network::NetworkGenerator::MakeFreshSignedGameRequest(protocol, data, _userId, _privateKey,
                                                               Helper::DateTime::Now() - offset),
         requester);
}

void PlayerAccount::Send(Engine::Component* sender, NetworkProtocolType protocol, JsonValue body,
                         Requester requester) {
    // No credentials are used here, so this send works before Load.
    if (NetworkManager* network = Transport(protocol))
        Post(*network, sender, protocol, std::move(body), requester);
}

}  // namespace Pawmark::Processor
