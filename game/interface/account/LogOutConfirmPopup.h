#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace Pawmark::Interface {

// Asks before logging out: OK forgets the account on this device (the account stays on the server and can be
// used again with its id and key) and returns to the title screen.
class LogOutConfirmPopup : public Engine::Component {
public:
    void LogOutClickCallback();
    void CloseClickCallback();

    static void RegisterMembers(Engine::TypeInfo<LogOutConfirmPopup>& info);
};

}  // namespace Pawmark::Interface
