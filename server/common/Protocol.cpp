/*
 * Classes operation numbers 1 to 20 as ledger operations, with LOGIN left out.
 */
#include "server/common/Protocol.h"

namespace PawmarkServer {

bool IsLedgerOperation(NetworkProtocolType operation) {
    const auto value = static_cast<int32_t>(operation);
    return value >= 1 && value <= 20 && operation != NetworkProtocolType::LOGIN;
}

}  // namespace PawmarkServer
