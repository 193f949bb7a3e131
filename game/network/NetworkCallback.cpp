/*
 * Stores a reply's destination; both handler names are taken by value and moved into place.
 */
#include "game/network/NetworkCallback.h"

#include <utility>

namespace Pawmark::Network {

NetworkCallback::NetworkCallback(Engine::Component* component, std::string doneMethod, std::string failMethod)
    : _component(component), _doneMethod(std::move(doneMethod)), _failMethod(std::move(failMethod)) {}

}  // namespace Pawmark::Network
