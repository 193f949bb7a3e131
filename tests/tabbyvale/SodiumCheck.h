#pragma once

#include <sodium.h>

#include <cstddef>
#include <string>
#include <vector>

// Independent checks of the signing library's output with libsodium called directly, shared by the
// library's own tests and the game's signing bridge tests.
namespace SodiumCheck {

// The bytes of standard base64 text; empty when the text is not base64.
inline std::vector<unsigned char> DecodeBase64(const std::string& text) {
    std::vector<unsigned char> bytes(text.size());
    std::size_t length = 0;
    if (sodium_base642bin(bytes.data(), bytes.size(), text.c_str(), text.size(), nullptr, &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0) {
        return {};
    }
    bytes.resize(length);
    return bytes;
}

// Whether signature (base64) is a valid Ed25519 signature of data under publicKey (base64).
inline bool SodiumVerifies(const std::string& publicKey, const std::string& data,
                           const std::string& signature) {
    const auto key = DecodeBase64(publicKey);
    const auto sig = DecodeBase64(signature);
    if (key.size() != crypto_sign_PUBLICKEYBYTES || sig.size() != crypto_sign_BYTES) {
        return false;
    }
    return crypto_sign_verify_detached(sig.data(), reinterpret_cast<const unsigned char*>(data.data()),
                                       data.size(), key.data()) == 0;
}

}  // namespace SodiumCheck
