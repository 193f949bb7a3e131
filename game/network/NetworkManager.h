#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/JsonValue.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/common/Manager.h"
#include "game/common/NetworkProtocolType.h"
#include "game/network/NetworkCallback.h"
#include "game/network/NetworkInfo.h"

namespace Engine {
class WebRequest;
}

namespace Pawmark::Network {

// Posts one JSON request per operation to the game server and hands the parsed reply, by handler
// name, to the component that asked. The server address is NetworkConstants::BaseUrl() (host and port
// are settings) plus the operation's path. Several requests may be in flight; replies are dispatched
// in the order they finish, on the main thread. A reply without a "STATUS" header (no connection)
// reaches no handler: it goes to the time-out reporter and the operation's time-out listener.
//
//   NetworkManager::Instance()->ExecuteNetwork(protocol, body, this, successHandler, failHandler);
//
// The processors send through PlayerAccount, which takes the handler names from the operation table.
// A handler is a method registered in the component's method table that takes one
// `const Engine::JsonValue&`; it always receives a value (an empty one when the reply had none).
class NetworkManager : public Common::Manager<NetworkManager> {
public:
    // Called instead of any handler when the request of an operation got no status at all.
    using TimeOutListener = std::function<void(const NetworkInfo& info)>;

    // The manager (Common::Manager): created on first use as an object "NetworkManager" and kept across
    // scenes.
    static constexpr const char* kObjectName = "NetworkManager";

    static NetworkCallback MakeCallback(Engine::Component* component, std::string doneMethod,
                                        std::string failMethod);
    static NetworkInfo MakeNetworkInfo(Common::NetworkProtocolType protocol,
                                       std::optional<Engine::JsonValue> data);

    // Starts the request and returns at once; the reply arrives in a later frame.
    void StartNetwork(NetworkInfo info);
    void ExecuteNetwork(Common::NetworkProtocolType protocol, std::optional<Engine::JsonValue> data,
                        Engine::Component* component, std::string done, std::string fail);

    // The hash of the newest block the client knows; empty until a sign-up or login reply sets it.
    const std::string& BlockHash() const { return _blockHash; }
    void SetBlockHash(std::string blockHash) { _blockHash = std::move(blockHash); }

    // Every request and reply is written to the debug log while this is on (the default).
    bool DebugMode() const { return _debugMode; }
    void SetDebugMode(bool debugMode) { _debugMode = debugMode; }

    // The full URL of an operation.
    static std::string MakeUrl(Common::NetworkProtocolType protocol);

    // Told of every request that got no status, before the operation's own listener: the interface
    // installs its error popup here (it lives in a library above this one). An empty function removes it.
    static void SetTimeOutReporter(TimeOutListener reporter);
    // Lets the heartbeat release its in-flight flag when its request got no status (it lives in a
    // library above this one). One listener per operation; an empty function removes it.
    static void SetTimeOutListener(Common::NetworkProtocolType protocol, TimeOutListener listener);

    // Applies a finished request to the requester, as the request routine does.
    void OnResponse(NetworkInfo info, int32_t responseCode, bool succeeded);
    void SendCallback(const NetworkInfo& info, bool succeeded);

    static void RegisterMembers(Engine::TypeInfo<NetworkManager>& info);

private:
    void SendRequest(NetworkInfo info);
    void HandleFinished(const Engine::WebRequest& request, NetworkInfo info);
    void DebugLog(const char* headline, const std::optional<Engine::JsonValue>& data,
                  const char* noData) const;

    std::string _blockHash;
    bool _debugMode = true;
};

}  // namespace Pawmark::Network
