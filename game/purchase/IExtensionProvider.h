#pragma once

namespace Pawmark::Purchase {

// Store-specific extras (restoring purchases, store-only settings). The game uses none of them; the
// provider is kept so that a store that needs one can offer it.
class IExtensionProvider {
public:
    virtual ~IExtensionProvider() = default;
};

}  // namespace Pawmark::Purchase
