#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace Pawmark::Interface {

// The warning to keep a copy of the new account's key: both buttons close it.
class SignUpWarningPopup : public Engine::Component {
public:
    void OkClickCallback();
    void CloseClickCallback();

    static void RegisterMembers(Engine::TypeInfo<SignUpWarningPopup>& info);
};

}  // namespace Pawmark::Interface
