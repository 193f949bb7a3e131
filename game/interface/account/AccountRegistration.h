#pragma once

namespace Pawmark::Interface {

// Registers the account screens' components, so that their templates find them by name.
class AccountRegistration {
public:
    static void RegisterAll();
};

}  // namespace Pawmark::Interface
