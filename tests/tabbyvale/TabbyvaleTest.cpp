/*
 * Tests the signing library through its C functions, which write text into buffers owned by the
 * caller. Generate, Sign and Verify wrap those calls and turn the buffers into strings, so most
 * tests compare plain values. Signatures and hashes are also checked with libsodium directly,
 * because a mistake shared by the library's own signing and verifying would otherwise cancel out.
 * Later tests cover unusable input, null pointers, buffer limits and concurrent use.
 */
#include "tabbyvale/include/tabbyvale.h"
#include "tests/tabbyvale/SodiumCheck.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// The signature is the one GenerateKey made over the data given to Generate, so it can be compared
// with a later Sign of the same data.
struct KeyPair {
    std::string privateKey;
    std::string publicKey;
    std::string signature;
};

// The buffers start filled with 'x', so a result can't look empty or terminated by accident. The
// conversion to std::string reads up to the first NUL, so GenerateKey has to terminate each
// output.
KeyPair Generate(const std::string& data) {
    std::vector<char> privateKey(TABBYVALE_PRIVATE_KEY_CAPACITY, 'x');
    std::vector<char> publicKey(TABBYVALE_PUBLIC_KEY_CAPACITY, 'x');
    std::vector<char> signature(TABBYVALE_SIGNATURE_CAPACITY, 'x');
    GenerateKey(privateKey.data(), publicKey.data(), data.c_str(), signature.data());
    return {privateKey.data(), publicKey.data(), signature.data()};
}

// Takes raw pointers rather than strings so that tests can pass null through to the library.
std::string Sign(const char* privateKey, const char* data) {
    std::vector<char> signature(TABBYVALE_SIGNATURE_CAPACITY, 'x');
    GetSignature(privateKey, data, signature.data());
    return signature.data();
}

// Returns the flag together with the text, since the text separates two kinds of false: "not
// verified" for a well-formed signature that doesn't match, and empty for input that can't be
// used.
std::pair<bool, std::string> Verify(const char* publicKey, const char* data, const char* signature) {
    std::vector<char> result(TABBYVALE_RESULT_CAPACITY, 'x');
    const bool verified = CheckVerify(publicKey, data, signature, result.data());
    return {verified, result.data()};
}

using SodiumCheck::DecodeBase64;
using SodiumCheck::SodiumVerifies;

class TabbyvaleTest : public ::testing::Test {
protected:
    // sodium_init returns 0 the first time, 1 when already initialised and -1 on failure, so both
    // non-negative results are accepted.
    static void SetUpTestSuite() { ASSERT_GE(sodium_init(), 0); }
};

TEST_F(TabbyvaleTest, GeneratedKeyPairIsBase64OfEd25519KeysAndSignsTheData) {
    const std::string data = R"({"user_id":"tabby01","time":"2026-12-23 03:00:00"})";
    const KeyPair pair = Generate(data);

    // Padded base64 turns each started group of 3 bytes into 4 characters: 64 bytes give 22 groups
    // and 88 characters, 32 bytes give 11 groups and 44.
    EXPECT_EQ(pair.privateKey.size(), 88u);
    EXPECT_EQ(pair.publicKey.size(), 44u);
    EXPECT_EQ(pair.signature.size(), 88u);
    const auto secret = DecodeBase64(pair.privateKey);
    const auto pub = DecodeBase64(pair.publicKey);
    // These sizes must hold before the comparison below, which reads 32 bytes starting at offset
    // 32 of the secret key.
    ASSERT_EQ(secret.size(), crypto_sign_SECRETKEYBYTES);
    ASSERT_EQ(pub.size(), crypto_sign_PUBLICKEYBYTES);
    // The secret key is the seed followed by the public key.
    EXPECT_TRUE(std::equal(pub.begin(), pub.end(), secret.begin() + 32));

    EXPECT_TRUE(SodiumVerifies(pair.publicKey, data, pair.signature));
    EXPECT_FALSE(SodiumVerifies(pair.publicKey, data + " ", pair.signature));
    // Ed25519 signing is deterministic, so signing again with the stored key repeats the signature.
    EXPECT_EQ(Sign(pair.privateKey.c_str(), data.c_str()), pair.signature);

    // The data is the same as before, so differing keys show that they aren't derived from it.
    const KeyPair other = Generate(data);
    EXPECT_NE(other.privateKey, pair.privateKey);
    EXPECT_NE(other.publicKey, pair.publicKey);
}

TEST_F(TabbyvaleTest, SignatureVerifiesThroughCheckVerifyAndFailsWhenAnythingChanges) {
    const KeyPair pair = Generate("seed text");
    const KeyPair stranger = Generate("seed text");
    // The name holds multi-byte UTF-8, so bytes above 127 must reach the signature unchanged.
    const std::string data = "{\"cat_serial\":42,\"name\":\"\xEB\x82\x98\xEB\xB9\x84\"}";
    const std::string signature = Sign(pair.privateKey.c_str(), data.c_str());
    ASSERT_FALSE(signature.empty());
    EXPECT_TRUE(SodiumVerifies(pair.publicKey, data, signature));

    EXPECT_EQ(Verify(pair.publicKey.c_str(), data.c_str(), signature.c_str()),
              std::make_pair(true, std::string("verified")));
    EXPECT_EQ(Verify(pair.publicKey.c_str(), (data + "x").c_str(), signature.c_str()),
              std::make_pair(false, std::string("not verified")));
    EXPECT_EQ(Verify(stranger.publicKey.c_str(), data.c_str(), signature.c_str()),
              std::make_pair(false, std::string("not verified")));
    std::string flipped = signature;
    // Swaps one base64 letter for another, so the text still decodes to 64 bytes and the rejection
    // comes from the signature check, not from decoding.
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(Verify(pair.publicKey.c_str(), data.c_str(), flipped.c_str()).first);
}

// Empty data is valid input, unlike null data, for which the library leaves its outputs empty.
TEST_F(TabbyvaleTest, EmptyDataIsSignedAndVerifiedLikeAnyOtherText) {
    const KeyPair pair = Generate("");
    EXPECT_TRUE(SodiumVerifies(pair.publicKey, "", pair.signature));
    EXPECT_TRUE(Verify(pair.publicKey.c_str(), "", pair.signature.c_str()).first);
    EXPECT_EQ(Sign(pair.privateKey.c_str(), ""), pair.signature);
}

TEST_F(TabbyvaleTest, KeyTextWithSurroundingLineBreaksIsAccepted) {
    const KeyPair pair = Generate("abc");
    // Compared with the signature from the clean key text, so the line break must not alter the
    // key that is read.
    EXPECT_EQ(Sign((pair.privateKey + "\r\n").c_str(), "abc"), pair.signature);
    EXPECT_TRUE(Verify((pair.publicKey + "\n").c_str(), "abc", pair.signature.c_str()).first);
}

TEST_F(TabbyvaleTest, InvalidKeyOrSignatureTextsGiveEmptyOutputsAndFalse) {
    const KeyPair pair = Generate("abc");
    const std::string privateKey = pair.privateKey;
    const std::string publicKey = pair.publicKey;
    // Still valid base64, but 44 characters decode to 33 bytes, so only a length check can reject
    // it.
    const std::string shortKey = privateKey.substr(0, 44);
    // A 32-byte key encodes to 43 characters and one '=', so this cuts off just the padding.
    const std::string unpadded = publicKey.substr(0, 43);
    // The key is random and may contain neither '+' nor '/'. In that case a fixed text with '-'
    // and '_' stands in, so the case always has characters from the other alphabet.
    const std::string urlSafe = [&] {
        std::string text = privateKey;
        for (char& c : text) {
            if (c == '+') c = '-';
            if (c == '/') c = '_';
        }
        return text.find_first_of("-_") == std::string::npos ? std::string("abc-_def") : text;
    }();

    const std::vector<std::pair<const char*, std::string>> badPrivateKeys = {
        {"null", {}},
        {"empty", ""},
        {"not base64", "this is not a key!"},
        {"public key instead", publicKey},
        {"truncated", shortKey},
        {"trailing garbage", privateKey + "AAAA"},
        {"url-safe alphabet", urlSafe},
        {"stray character", privateKey.substr(0, 20) + "*" + privateKey.substr(20)},
    };
    for (const auto& [label, key] : badPrivateKeys) {
        // A std::string can't hold a null pointer, so the entry labelled "null" is turned into one
        // here.
        const char* text = std::string(label) == "null" ? nullptr : key.c_str();
        EXPECT_EQ(Sign(text, "abc"), "") << label;
    }

    // The pointers refer to strings declared above, which must outlive this table. The swapped
    // entries are valid base64 of the wrong size: 64 bytes where a key needs 32, and 32 where a
    // signature needs 64.
    const std::vector<std::pair<const char*, std::pair<const char*, const char*>>> badVerifications = {
        {"null key", {nullptr, pair.signature.c_str()}},
        {"empty key", {"", pair.signature.c_str()}},
        {"unpadded key", {unpadded.c_str(), pair.signature.c_str()}},
        {"private key as public", {privateKey.c_str(), pair.signature.c_str()}},
        {"null signature", {publicKey.c_str(), nullptr}},
        {"empty signature", {publicKey.c_str(), ""}},
        {"short signature", {publicKey.c_str(), publicKey.c_str()}},
    };
    for (const auto& [label, texts] : badVerifications) {
        EXPECT_EQ(Verify(texts.first, "abc", texts.second), std::make_pair(false, std::string())) << label;
    }
    EXPECT_EQ(Verify(publicKey.c_str(), nullptr, pair.signature.c_str()),
              std::make_pair(false, std::string()));
    EXPECT_EQ(Sign(privateKey.c_str(), nullptr), "");
}

TEST_F(TabbyvaleTest, NullPointersNeverCrashAndLeaveOtherOutputsEmpty) {
    std::vector<char> a(TABBYVALE_PRIVATE_KEY_CAPACITY, 'x');
    std::vector<char> b(TABBYVALE_PUBLIC_KEY_CAPACITY, 'x');
    std::vector<char> c(TABBYVALE_SIGNATURE_CAPACITY, 'x');
    GenerateKey(a.data(), b.data(), nullptr, c.data());
    // The joined text is empty only if all three outputs are.
    EXPECT_EQ(std::string(a.data()) + b.data() + c.data(), "");
    // Puts the filler back, so the next call has to write the terminators itself.
    a[0] = b[0] = c[0] = 'x';
    GenerateKey(a.data(), nullptr, "abc", c.data());
    EXPECT_EQ(a[0], '\0');
    EXPECT_EQ(c[0], '\0');
    GenerateKey(nullptr, nullptr, nullptr, nullptr);
    GetSignature(nullptr, nullptr, nullptr);
    EXPECT_FALSE(CheckHash("abc", nullptr));
    EXPECT_FALSE(CheckHash(nullptr, a.data()));
    EXPECT_EQ(a[0], '\0');
    EXPECT_FALSE(CheckVerify(nullptr, nullptr, nullptr, nullptr));
}

TEST_F(TabbyvaleTest, CheckHashIsLowerCaseHexSha256OfTheText) {
    // The last text is 56 bytes long. With SHA-256's marker byte and 8-byte length it needs 65,
    // one more than a 64-byte block, so padding spills into a second block.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const auto& [data, expected] : cases) {
        std::vector<char> hash(TABBYVALE_HASH_CAPACITY, 'x');
        EXPECT_TRUE(CheckHash(data.c_str(), hash.data()));
        EXPECT_EQ(std::string(hash.data()), expected) << data;
    }

    // A block text hashes exactly like libsodium's SHA-256 of its bytes.
    const std::string block =
        R"({"index":7,"prev_hash":"ab","time":"2026-12-23 03:00:00","transation_list":[],"excepted_transation_list":[]})";
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(block.data()), block.size());
    // Two digits per byte plus the NUL that sodium_bin2hex writes.
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    std::vector<char> hash(TABBYVALE_HASH_CAPACITY);
    ASSERT_TRUE(CheckHash(block.c_str(), hash.data()));
    EXPECT_STREQ(hash.data(), hex);
}

TEST_F(TabbyvaleTest, OutputsStayWithinTheirTerminatedText) {
    // Each output must end at its NUL and leave the rest of the buffer untouched.
    std::vector<char> privateKey(TABBYVALE_PRIVATE_KEY_CAPACITY, '#');
    std::vector<char> publicKey(TABBYVALE_PUBLIC_KEY_CAPACITY, '#');
    std::vector<char> signature(TABBYVALE_SIGNATURE_CAPACITY, '#');
    GenerateKey(privateKey.data(), publicKey.data(), "abc", signature.data());
    for (auto* buffer : {&privateKey, &publicKey, &signature}) {
        const std::size_t length = std::strlen(buffer->data());
        ASSERT_LT(length, buffer->size());
        // '#' isn't a base64 character, so each one counted is untouched filler. An 88-character
        // output in a buffer of N bytes must leave N - 89 of them.
        EXPECT_EQ(std::count(buffer->begin() + length + 1, buffer->end(), '#'),
                  static_cast<long>(buffer->size() - length - 1));
    }
}

TEST_F(TabbyvaleTest, ConcurrentCallsFromManyThreadsAllSucceed) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 50;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop changes it while threads run; failures is shared and
        // therefore atomic.
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < kRounds; ++i) {
                const std::string data = "thread " + std::to_string(t) + " round " + std::to_string(i);
                const KeyPair pair = Generate(data);
                const std::string signature = Sign(pair.privateKey.c_str(), data.c_str());
                std::vector<char> hash(TABBYVALE_HASH_CAPACITY);
                // A round adds at most one failure, whichever check breaks first. The 64 is the
                // hex length of a 32-byte hash.
                if (signature != pair.signature ||
                    !Verify(pair.publicKey.c_str(), data.c_str(), signature.c_str()).first ||
                    !CheckHash(data.c_str(), hash.data()) || std::strlen(hash.data()) != 64) {
                    ++failures;
                }
            }
        });
    }
    // Joining comes before failures is read, so all 400 rounds are counted, and destroying a
    // thread that is still joinable would terminate the program.
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
