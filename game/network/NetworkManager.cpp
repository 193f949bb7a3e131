/*
 * Turns a NetworkInfo into an HTTP POST and, when the transfer ends, passes the same object on
 * with its body replaced by the parsed reply. Control runs from StartNetwork through SendRequest,
 * HandleFinished and OnResponse, which ends either in SendCallback or in the time-out functions.
 * Those functions are kept in function-local statics, so they are shared by the whole process and
 * do not belong to one manager object.
 */
#include "game/network/NetworkManager.h"

#include <map>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/net/WebRequest.h"
#include "game/common/NetworkConstants.h"
#include "game/common/NetworkResultCode.h"
#include "game/helper/EnumHelper.h"
#include "game/helper/JsonHelper.h"
#include "game/network/NetworkParser.h"

namespace Pawmark::Network {

namespace {
using Common::NetworkProtocolType;

// Constructed on the first call, so a reporter can be installed before a manager exists.
NetworkManager::TimeOutListener& TimeOutReporter() {
    static NetworkManager::TimeOutListener reporter;
    return reporter;
}

std::map<NetworkProtocolType, NetworkManager::TimeOutListener>& TimeOutListeners() {
    static std::map<NetworkProtocolType, NetworkManager::TimeOutListener> listeners;
    return listeners;
}
}  // namespace

NetworkCallback NetworkManager::MakeCallback(Engine::Component* component, std::string doneMethod,
                                             std::string failMethod) {
    return NetworkCallback(component, std::move(doneMethod), std::move(failMethod));
}

NetworkInfo NetworkManager::MakeNetworkInfo(NetworkProtocolType protocol,
                                            std::optional<Engine::JsonValue> data) {
    return NetworkInfo(protocol, std::move(data));
}

// An operation without a string value yields the base address alone.
std::string NetworkManager::MakeUrl(NetworkProtocolType protocol) {
    return Common::NetworkConstants::BaseUrl() + Helper::EnumHelper::GetEnumSringValue(protocol).value_or("");
}

void NetworkManager::SetTimeOutReporter(TimeOutListener reporter) {
    TimeOutReporter() = std::move(reporter);
}

// Setting a listener replaces the earlier one for that operation. An empty function is erased
// rather than stored, because OnResponse calls what it finds without testing it, and calling an
// empty std::function throws.
void NetworkManager::SetTimeOutListener(NetworkProtocolType protocol, TimeOutListener listener) {
    if (listener) {
        TimeOutListeners()[protocol] = std::move(listener);
    } else {
        TimeOutListeners().erase(protocol);
    }
}

void NetworkManager::StartNetwork(NetworkInfo info) {
    if (_debugMode) DebugLog(" Requested..", info.Data(), "No Requested Data");
    SendRequest(std::move(info));
}

void NetworkManager::ExecuteNetwork(NetworkProtocolType protocol, std::optional<Engine::JsonValue> data,
                                    Engine::Component* component, std::string done, std::string fail) {
    NetworkInfo info = MakeNetworkInfo(protocol, std::move(data));
    info.SetCallback(MakeCallback(component, std::move(done), std::move(fail)));
    StartNetwork(std::move(info));
}

void NetworkManager::SendRequest(NetworkInfo info) {
    // The body is written out before info is moved into the completion lambda below. A request
    // without data posts an empty body.
    const std::string body = info.Data() ? info.Data()->ToJson() : std::string();
    std::shared_ptr<Engine::WebRequest> request =
        Engine::WebRequest::Post(MakeUrl(info.Protocol()), body, "Content-Type", "application/json");
    // The reply is handled when the request finishes, so replies reach their handlers exactly in the
    // order the transfers completed; a manager destroyed meanwhile handles nothing.
    Engine::Ref<NetworkManager> self(this);
    // The lambda is mutable so that it can move its captured info out to HandleFinished, which
    // suits a completion that runs once per request.
    request->OnDone([self, info = std::move(info)](Engine::WebRequest& finished) mutable {
        if (NetworkManager* manager = self.Get()) manager->HandleFinished(finished, std::move(info));
    });
}

void NetworkManager::HandleFinished(const Engine::WebRequest& request, NetworkInfo info) {
    const bool succeeded = request.error().empty();
    if (!succeeded) Engine::Debug::Log("Network Error: " + request.error());
    const int32_t responseCode = NetworkParser::GetResponseCode(request);

    std::optional<Engine::JsonValue> reply;
    // A failed transfer that still brought text is parsed too, so the fail handler can read the
    // server's answer. Only a failure without text leaves the reply unset.
    if (succeeded || !request.text().empty()) reply = Helper::JsonHelper::ToObject(request.text());
    info.SetData(std::move(reply));
    OnResponse(std::move(info), responseCode, succeeded);
}

void NetworkManager::OnResponse(NetworkInfo info, int32_t responseCode, bool succeeded) {
    if (_debugMode) DebugLog(" Responsed..", info.Data(), "No Responsed Data");
    // Only TIME_OUT is diverted from the handlers. A code of 0, from a status that could not be
    // read, still goes to SendCallback, where the transfer error and not the code picks the done
    // or the fail method.
    if (responseCode != static_cast<int32_t>(Common::NetworkResultCode::TIME_OUT)) {
        SendCallback(info, succeeded);
        return;
    }
    if (const TimeOutListener& reporter = TimeOutReporter()) reporter(info);
    auto listener = TimeOutListeners().find(info.Protocol());
    if (listener != TimeOutListeners().end()) listener->second(info);
}

void NetworkManager::SendCallback(const NetworkInfo& info, bool succeeded) {
    Engine::Component* component = info.Callback().Component();
    // A request made without a component, or with an empty method name, drops its reply here
    // silently.
    if (!component) return;
    const std::string& method = succeeded ? info.Callback().DoneMethod() : info.Callback().FailMethod();
    if (method.empty()) return;
    component->Invoke(method, info.Data() ? *info.Data() : Engine::JsonValue());
}

void NetworkManager::DebugLog(const char* headline, const std::optional<Engine::JsonValue>& data,
                              const char* noData) const {
    Engine::Debug::Log(headline);
    Engine::Debug::Log(data ? data->ToJson() : std::string(noData));
}

void NetworkManager::RegisterMembers(Engine::TypeInfo<NetworkManager>& info) {
    info.Field("_debugMode", &NetworkManager::_debugMode);
}

}  // namespace Pawmark::Network

ENGINE_REGISTER_COMPONENT(Pawmark::Network::NetworkManager)
