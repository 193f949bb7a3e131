#pragma once

#include <optional>

#include "engine/base/JsonValue.h"
#include "game/common/NetworkProtocolType.h"
#include "game/network/NetworkCallback.h"

namespace Pawmark::Network {

// One request in flight: the operation (which selects the URL path), the body on the way out and the
// parsed reply on the way back (nothing when there is none), and where the reply goes.
class NetworkInfo {
public:
    NetworkInfo() = default;
    NetworkInfo(Common::NetworkProtocolType protocol, std::optional<Engine::JsonValue> data,
                NetworkCallback callback = {});

    Common::NetworkProtocolType Protocol() const { return _protocol; }
    const std::optional<Engine::JsonValue>& Data() const { return _data; }
    void SetData(std::optional<Engine::JsonValue> data) { _data = std::move(data); }
    const NetworkCallback& Callback() const { return _callback; }
    void SetCallback(NetworkCallback callback) { _callback = std::move(callback); }

private:
    Common::NetworkProtocolType _protocol = Common::NetworkProtocolType::LOGIN;
    std::optional<Engine::JsonValue> _data;
    NetworkCallback _callback;
};

}  // namespace Pawmark::Network
