#pragma once

#include <string>

namespace Pawmark::Purchase {

// The sandbox store's signing key, a client setting: set from the settings file (or from a key file
// made by pawmark-storekey) at start-up, never built in. Without it the sandbox store refuses to start,
// so no purchase can be made. The key is never logged.
class SandboxStoreSettings {
public:
    static void SetStorePrivateKey(std::string privateKey);
    static const std::string& StorePrivateKey();
    static bool HasStorePrivateKey();
    // Reads the key from a file holding a line "private_key: <key>" (the output of pawmark-storekey)
    // or the bare key alone. False, with a log line that does not show the file's content, when the
    // file cannot be read or holds no key; the setting is then unchanged.
    static bool LoadStorePrivateKeyFile(const std::string& path);
    // Back to no key (tests).
    static void Reset();
};

}  // namespace Pawmark::Purchase
