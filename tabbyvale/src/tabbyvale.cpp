// Ed25519 keys and signatures and SHA-256 hashes on libsodium, behind the four C entry points of
// tabbyvale.h. Every path that cannot produce a real result leaves empty texts in the outputs.
#include "tabbyvale/include/tabbyvale.h"

#include <sodium.h>

#include <cstddef>
#include <cstring>

namespace {

// Characters skipped inside key and signature texts (a key file may end with a line break).
constexpr const char* kSkippedCharacters = " \t\r\n";
constexpr int kBase64Variant = sodium_base64_VARIANT_ORIGINAL;

constexpr const char* kVerified = "verified";
constexpr const char* kNotVerified = "not verified";

// libsodium picks its random source and CPU paths once; a function-local static makes that happen
// exactly once even when the first calls arrive on several threads at the same time.
bool LibraryReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

void ClearText(char* out) {
    if (out != nullptr) {
        out[0] = '\0';
    }
}

// Encodes into a local buffer first: libsodium pads its output buffer to the full capacity, and the
// library should touch only the bytes of the text it writes.
void WriteBase64(const unsigned char* bytes, std::size_t length, char* out, std::size_t capacity) {
    constexpr std::size_t kLongest = sodium_base64_ENCODED_LEN(crypto_sign_SECRETKEYBYTES, kBase64Variant);
    static_assert(TABBYVALE_PUBLIC_KEY_CAPACITY >=
                  sodium_base64_ENCODED_LEN(crypto_sign_PUBLICKEYBYTES, kBase64Variant));
    static_assert(TABBYVALE_PRIVATE_KEY_CAPACITY >= kLongest);
    static_assert(TABBYVALE_SIGNATURE_CAPACITY >=
                  sodium_base64_ENCODED_LEN(crypto_sign_BYTES, kBase64Variant));
    char text[kLongest];
    const std::size_t encodedLength = sodium_base64_ENCODED_LEN(length, kBase64Variant);
    if (encodedLength > sizeof text || encodedLength > capacity) {
        out[0] = '\0';
        return;
    }
    sodium_bin2base64(text, encodedLength, bytes, length, kBase64Variant);
    std::memcpy(out, text, encodedLength);
    sodium_memzero(text, sizeof text);
}

// Decodes a base64 text that must hold exactly `expected` bytes: anything shorter, longer, badly
// padded or with stray characters is rejected.
bool DecodeExactly(const char* text, unsigned char* bytes, std::size_t expected) {
    if (text == nullptr || text[0] == '\0') {
        return false;
    }
    std::size_t decoded = 0;
    const int status = sodium_base642bin(bytes, expected, text, std::strlen(text), kSkippedCharacters,
                                         &decoded, nullptr, kBase64Variant);
    return status == 0 && decoded == expected;
}

// Signed data is text: a NUL inside it would let a reader that stops there see less than was signed.
bool HoldsNul(const char* data, std::size_t length) {
    return std::memchr(data, '\0', length) != nullptr;
}

const unsigned char* Bytes(const char* text) {
    return reinterpret_cast<const unsigned char*>(text);
}

}  // namespace

extern "C" {

void GenerateKey(char* privateKeyOut, char* publicKeyOut, const char* data, char* signatureOut) {
    ClearText(privateKeyOut);
    ClearText(publicKeyOut);
    ClearText(signatureOut);
    if (privateKeyOut == nullptr || publicKeyOut == nullptr || data == nullptr || signatureOut == nullptr ||
        !LibraryReady()) {
        return;
    }

    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    unsigned char signature[crypto_sign_BYTES];
    if (crypto_sign_keypair(publicKey, secretKey) != 0 ||
        crypto_sign_detached(signature, nullptr, Bytes(data), std::strlen(data), secretKey) != 0) {
        sodium_memzero(secretKey, sizeof secretKey);
        return;
    }
    WriteBase64(secretKey, sizeof secretKey, privateKeyOut, TABBYVALE_PRIVATE_KEY_CAPACITY);
    WriteBase64(publicKey, sizeof publicKey, publicKeyOut, TABBYVALE_PUBLIC_KEY_CAPACITY);
    WriteBase64(signature, sizeof signature, signatureOut, TABBYVALE_SIGNATURE_CAPACITY);
    sodium_memzero(secretKey, sizeof secretKey);
}

void GetSignature(const char* privateKey, const char* data, char* signatureOut) {
    GetSignatureBytes(privateKey, data, data == nullptr ? 0 : std::strlen(data), signatureOut);
}

void GetSignatureBytes(const char* privateKey, const char* data, std::size_t length, char* signatureOut) {
    ClearText(signatureOut);
    if (data == nullptr || signatureOut == nullptr || HoldsNul(data, length) || !LibraryReady()) {
        return;
    }

    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    unsigned char signature[crypto_sign_BYTES];
    if (DecodeExactly(privateKey, secretKey, sizeof secretKey) &&
        crypto_sign_detached(signature, nullptr, Bytes(data), length, secretKey) == 0) {
        WriteBase64(signature, sizeof signature, signatureOut, TABBYVALE_SIGNATURE_CAPACITY);
    }
    sodium_memzero(secretKey, sizeof secretKey);
}

bool CheckHash(const char* data, char* hashOut) {
    ClearText(hashOut);
    if (data == nullptr || hashOut == nullptr || !LibraryReady()) {
        return false;
    }

    static_assert(TABBYVALE_HASH_CAPACITY >= crypto_hash_sha256_BYTES * 2 + 1);
    unsigned char hash[crypto_hash_sha256_BYTES];
    if (crypto_hash_sha256(hash, Bytes(data), std::strlen(data)) != 0) {
        return false;
    }
    sodium_bin2hex(hashOut, TABBYVALE_HASH_CAPACITY, hash, sizeof hash);
    return true;
}

bool CheckVerify(const char* publicKey, const char* data, const char* signature, char* resultOut) {
    return CheckVerifyBytes(publicKey, data, data == nullptr ? 0 : std::strlen(data), signature, resultOut);
}

bool CheckVerifyBytes(const char* publicKey, const char* data, std::size_t length, const char* signature,
                      char* resultOut) {
    ClearText(resultOut);
    if (data == nullptr || resultOut == nullptr || HoldsNul(data, length) || !LibraryReady()) {
        return false;
    }

    unsigned char publicKeyBytes[crypto_sign_PUBLICKEYBYTES];
    unsigned char signatureBytes[crypto_sign_BYTES];
    if (!DecodeExactly(publicKey, publicKeyBytes, sizeof publicKeyBytes) ||
        !DecodeExactly(signature, signatureBytes, sizeof signatureBytes)) {
        return false;
    }

    const bool verified =
        crypto_sign_verify_detached(signatureBytes, Bytes(data), length, publicKeyBytes) == 0;
    static_assert(TABBYVALE_RESULT_CAPACITY > 16);
    std::strcpy(resultOut, verified ? kVerified : kNotVerified);
    return verified;
}

}  // extern "C"
