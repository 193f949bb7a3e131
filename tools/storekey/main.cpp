// pawmark-storekey: makes the key pair of a sandbox store. The private key signs receipts (the
// client's store setting); the public key is what a server is told to trust (--store-public-key).
#include <cstdio>
#include <cstring>

#include "engine/base/BuildInfo.h"
#include "server/crypto/Signing.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", Engine::BuildInfo::VersionLine("pawmark-storekey").c_str());
        return 0;
    }
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: pawmark-storekey\nprints \"private_key: <base64>\" and \"public_key: <base64>\"; keep the"
                    " private key secret\n");
        return 0;
    }
    const auto keys = PawmarkServer::Signing::GenerateKeyPair();
    if (keys.privateKey.empty() || keys.publicKey.empty()) {
        std::fprintf(stderr, "pawmark-storekey: key generation failed\n");
        return 1;
    }
    std::printf("private_key: %s\npublic_key: %s\n", keys.privateKey.c_str(), keys.publicKey.c_str());
    return 0;
}
