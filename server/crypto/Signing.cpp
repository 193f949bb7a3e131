/*
 * Wraps the tabbyvale C functions in std::string calls. Each method hands the library a zeroed,
 * fixed-size stack array to write into and returns that text up to its first NUL; Verify instead
 * returns the library's verdict and drops the array.
 */
#include "server/crypto/Signing.h"

#include <array>

#include "tabbyvale/include/tabbyvale.h"

namespace PawmarkServer {

bool Signing::Verify(const std::string& publicKey, const std::string& data, const std::string& signature) {
    if (publicKey.empty() || signature.empty()) return false;
    std::array<char, TABBYVALE_RESULT_CAPACITY> result{};
    // Over every byte of data with its length; data holding a NUL never verifies.
    return CheckVerifyBytes(publicKey.c_str(), data.data(), data.size(), signature.c_str(), result.data());
}

std::string Signing::Hash(const std::string& data) {
    std::array<char, TABBYVALE_HASH_CAPACITY> hash{};
    // A failed hash comes back as an empty string, which Ledger::MakeBlock checks before it stores
    // a block.
    if (!CheckHash(data.c_str(), hash.data())) return {};
    return hash.data();
}

Signing::KeyPair Signing::GenerateKeyPair() {
    std::array<char, TABBYVALE_PRIVATE_KEY_CAPACITY> privateKey{};
    std::array<char, TABBYVALE_PUBLIC_KEY_CAPACITY> publicKey{};
    std::array<char, TABBYVALE_SIGNATURE_CAPACITY> signature{};
    GenerateKey(privateKey.data(), publicKey.data(), "", signature.data());
    return {privateKey.data(), publicKey.data()};
}

std::string Signing::Sign(const std::string& privateKey, const std::string& data) {
    std::array<char, TABBYVALE_SIGNATURE_CAPACITY> signature{};
    // If nothing is written, the zeroed array reads as an empty text.
    GetSignatureBytes(privateKey.c_str(), data.data(), data.size(), signature.data());
    return signature.data();
}

}  // namespace PawmarkServer
