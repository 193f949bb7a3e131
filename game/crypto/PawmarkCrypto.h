#pragma once

#include <string>

namespace Pawmark::Utils {

// The game's only door to the native signing library "tabbyvale", which is loaded at run time and
// bound by the names of its four entry points. Every wrapper supplies the output buffers and turns a
// missing library, a missing entry point or a text that cannot be passed into a console line and a
// neutral result, so callers never see an exception.
//
// Library search: the directory of the running executable, then the normal shared-library search
// path, each time trying "libtabbyvale.so.1" before "libtabbyvale.so". Safe to call from any thread.
class PawmarkCrypto {
public:
    // Makes a new key pair and the signature of data made with its private key. When the library cannot
    // be used the three outputs keep the values the caller gave them.
    static void CryptoGenerateKey(const std::string& data, std::string& privateKey, std::string& publicKey,
                                  std::string& signature);

    // The signature of data made with privatekey; empty when the library cannot be used.
    static std::string CryptoGetSignature(const std::string& privatekey, const std::string& data);

    // Hashes data into outHash. True whenever the library call completed, false when it could not be made.
    static bool CryptoCheckHash(const std::string& data, std::string& outHash);

    // Whether signature is valid for data under publicKey, with the library's result text in outResult.
    static bool CryptoCheckVerify(const std::string& publicKey, const std::string& data,
                                  const std::string& signature, std::string& outResult);

    // Loads from exactly this file from now on instead of searching (empty: search again). Unloads the
    // library that is loaded now; meant for tests and tools.
    static void SetLibraryPath(std::string path);
    // Unloads the library and forgets the path set above; the next call searches again.
    static void Reset();
    // The file the library was loaded from, or empty when it is not loaded (yet).
    static std::string LoadedLibraryPath();
};

}  // namespace Pawmark::Utils
