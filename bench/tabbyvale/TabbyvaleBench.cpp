/*
 * Times PawmarkCrypto's signing, verifying and hashing next to direct libsodium calls on the same
 * input, so each pair of figures can be read against each other. Signing and verifying work on the
 * 98-byte kData, hashing on the longer text from BlockText. Each side has its own key pair and a
 * signature over kData, made once on first use and shared by its benchmarks. The accessors are
 * called before the timing loops, so key generation is not measured.
 */
#include "game/crypto/PawmarkCrypto.h"

#include <benchmark/benchmark.h>
#include <sodium.h>

#include <string>

namespace {

using Pawmark::Utils::PawmarkCrypto;

// A request "data" text of typical size.
const std::string kData =
    R"({"user_id":"tabby01","cat_serial":123456,"food_count":3,"time":"2026-12-23 03:00:00","price":1500})";

struct BridgeKeys {
    std::string privateKey;
    std::string publicKey;
    std::string signature;

    BridgeKeys() { PawmarkCrypto::CryptoGenerateKey(kData, privateKey, publicKey, signature); }
};

// The function-local static is built on the first call, by which time kData has been initialised.
const BridgeKeys& Keys() {
    static const BridgeKeys keys;
    return keys;
}

struct SodiumKeys {
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    unsigned char signature[crypto_sign_BYTES];

    SodiumKeys() {
        // sodium_init returns 1 when the library is already set up, so only a negative result is a
        // failure. It has to come before the key pair is made.
        if (sodium_init() < 0) {
            std::abort();
        }
        crypto_sign_keypair(publicKey, secretKey);
        // The length output may be null because a detached signature has the fixed size
        // crypto_sign_BYTES.
        crypto_sign_detached(signature, nullptr, Data(), kData.size(), secretKey);
    }

    static const unsigned char* Data() { return reinterpret_cast<const unsigned char*>(kData.data()); }
};

const SodiumKeys& Sodium() {
    static const SodiumKeys keys;
    return keys;
}

// Joins twenty entries of 138 bytes with commas. With the head and tail the text comes to 2,885
// bytes, so hashing cost is dominated by the data rather than the call.
std::string BlockText() {
    std::string text = R"({"index":1,"prev_hash":"","time":"2026-12-23 03:00:00","transation_list":[)";
    for (int i = 0; i < 20; ++i) {
        text += (i ? "," : "") + std::string(R"({"type":2,"user_id":"tabby01","data":")") + kData + R"("})";
    }
    return text + R"(],"excepted_transation_list":[]})";
}

void BM_BridgeSign(benchmark::State& state) {
    const BridgeKeys& keys = Keys();
    for (auto _ : state) {
        // The key goes in as a string on each call, while BM_SodiumSign hands over raw key bytes.
        benchmark::DoNotOptimize(PawmarkCrypto::CryptoGetSignature(keys.privateKey, kData));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SodiumSign(benchmark::State& state) {
    const SodiumKeys& keys = Sodium();
    unsigned char signature[crypto_sign_BYTES];
    for (auto _ : state) {
        crypto_sign_detached(signature, nullptr, SodiumKeys::Data(), kData.size(), keys.secretKey);
        benchmark::DoNotOptimize(signature);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_BridgeVerify(benchmark::State& state) {
    const BridgeKeys& keys = Keys();
    std::string result;
    for (auto _ : state) {
        // A rejected signature ends the run with an error, as the time of a failed check would say
        // nothing about a successful one.
        if (!PawmarkCrypto::CryptoCheckVerify(keys.publicKey, kData, keys.signature, result)) {
            state.SkipWithError("signature did not verify");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SodiumVerify(benchmark::State& state) {
    const SodiumKeys& keys = Sodium();
    for (auto _ : state) {
        if (crypto_sign_verify_detached(keys.signature, SodiumKeys::Data(), kData.size(), keys.publicKey) !=
            0) {
            state.SkipWithError("signature did not verify");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_BridgeHashBlock(benchmark::State& state) {
    const std::string block = BlockText();
    std::string hash;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PawmarkCrypto::CryptoCheckHash(block, hash));
    }
    // Reported as bytes, not items, so the figure is a throughput that does not depend on the
    // block's length.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * block.size()));
}

void BM_SodiumHashBlock(benchmark::State& state) {
    // Called only for its sodium_init; the keys are not used here.
    Sodium();
    const std::string block = BlockText();
    unsigned char hash[crypto_hash_sha256_BYTES];
    for (auto _ : state) {
        crypto_hash_sha256(hash, reinterpret_cast<const unsigned char*>(block.data()), block.size());
        benchmark::DoNotOptimize(hash);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * block.size()));
}

BENCHMARK(BM_BridgeSign);
BENCHMARK(BM_SodiumSign);
BENCHMARK(BM_BridgeVerify);
BENCHMARK(BM_SodiumVerify);
BENCHMARK(BM_BridgeHashBlock);
BENCHMARK(BM_SodiumHashBlock);

}  // namespace
