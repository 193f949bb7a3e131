#pragma once

#include <string>

namespace PawmarkServer {

// The server's use of the shared signing library: the very code the client loads, so a signature
// made on a device verifies here and a block hashes alike on both sides.
class Signing {
public:
    // Whether signature is a valid signature of exactly the bytes of data under publicKey (base64
    // texts); never for data holding a NUL.
    static bool Verify(const std::string& publicKey, const std::string& data, const std::string& signature);
    // Lower-case hex SHA-256 of data.
    static std::string Hash(const std::string& data);

    // For tools and tests that act as a client or a store.
    struct KeyPair {
        std::string privateKey;
        std::string publicKey;
    };
    static KeyPair GenerateKeyPair();
    // The signature of every byte of data; empty for data holding a NUL.
    static std::string Sign(const std::string& privateKey, const std::string& data);
};

}  // namespace PawmarkServer
