/*
 * Builds a request record by moving the body and the callback into it rather than copying them.
 */
#include "game/network/NetworkInfo.h"

#include <utility>

namespace Pawmark::Network {

NetworkInfo::NetworkInfo(Common::NetworkProtocolType protocol, std::optional<Engine::JsonValue> data,
                         NetworkCallback callback)
    : _protocol(protocol), _data(std::move(data)), _callback(std::move(callback)) {}

}  // namespace Pawmark::Network
