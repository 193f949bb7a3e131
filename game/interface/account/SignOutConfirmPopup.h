#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace Pawmark::Interface {

// Asks before deleting the account: OK sends the unregistration.
class SignOutConfirmPopup : public Engine::Component {
public:
    void SignOutClickCallback();
    void CloseClickCallback();

    static void RegisterMembers(Engine::TypeInfo<SignOutConfirmPopup>& info);
};

}  // namespace Pawmark::Interface
