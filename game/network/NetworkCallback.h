#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Pawmark::Network {

// The return address of a request: the component whose handler receives the reply, and the names of
// its handlers for a reply without and with a transport error. The component is held weakly, so a
// reply to a requester that was destroyed meanwhile reaches nobody.
class NetworkCallback {
public:
    NetworkCallback() = default;
    NetworkCallback(Engine::Component* component, std::string doneMethod, std::string failMethod);

    Engine::Component* Component() const { return _component.Get(); }
    const std::string& DoneMethod() const { return _doneMethod; }
    const std::string& FailMethod() const { return _failMethod; }

private:
    Engine::Ref<Engine::Component> _component;
    std::string _doneMethod;
    std::string _failMethod;
};

}  // namespace Pawmark::Network
