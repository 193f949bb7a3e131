// pawmark-storekey: makes the key pair of a sandbox store. The private key signs receipts (the
// client's store setting); the public key is what a server is told to trust (--store-public-key).
#include <array>
#include <cstdio>
#include <cstring>

#include "tabbyvale/include/tabbyvale.h"

int main(int argc, char** argv) {
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: pawmark-storekey\nprints \"private_key: <base64>\" and \"public_key: <base64>\"; keep the"
                    " private key secret\n");
        return 0;
    }
    std::array<char, TABBYVALE_PRIVATE_KEY_CAPACITY> privateKey{};
    std::array<char, TABBYVALE_PUBLIC_KEY_CAPACITY> publicKey{};
    std::array<char, TABBYVALE_SIGNATURE_CAPACITY> signature{};
    GenerateKey(privateKey.data(), publicKey.data(), "", signature.data());
    if (privateKey[0] == '\0' || publicKey[0] == '\0') {
        std::fprintf(stderr, "pawmark-storekey: key generation failed\n");
        return 1;
    }
    std::printf("private_key: %s\npublic_key: %s\n", privateKey.data(), publicKey.data());
    return 0;
}
