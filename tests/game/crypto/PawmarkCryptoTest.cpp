/*
 * Drives the PawmarkCrypto bridge through its static calls against a real library beside the test
 * binary, a partial library and a missing one. The bridge's library path and loaded state are
 * shared by the whole process, so the fixture resets them before and after a test. A debug sink
 * collects log lines under a mutex, and the tests search those lines to tell one kind of failure
 * from another. Signatures are also checked with SodiumVerifies, so the bridge is not judged by
 * its own verdict alone. A test that wants a particular library sets the path before its first
 * wrapper call.
 */
#include "game/crypto/PawmarkCrypto.h"

#include "engine/base/Debug.h"
#include "tests/tabbyvale/SodiumCheck.h"

#include <gtest/gtest.h>
#include <sodium.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Pawmark::Utils::PawmarkCrypto;

// The result has no trailing slash: "/build/bin/crypto_test" gives "/build/bin", so callers add
// "/" themselves. If the link cannot be read the path is empty, rfind gives npos and substr
// returns the empty text.
std::string ExecutableDirectory() {
    std::array<char, PATH_MAX> buffer{};
    // readlink writes no terminator, so the returned length, not a NUL, decides where the path
    // ends.
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    std::string path(buffer.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
    return path.substr(0, path.rfind('/'));
}

using SodiumCheck::SodiumVerifies;

// Records the log lines of one test and restores the default library search afterwards.
class PawmarkCryptoTest : public ::testing::Test {
protected:
    struct Line {
        bool isError;
        std::string text;
    };

    // sodium_init gives 0 the first time and 1 when it has already run in this process, so later
    // tests need the check to accept both; only a negative value is a failure.
    void SetUp() override {
        ASSERT_GE(sodium_init(), 0);
        PawmarkCrypto::Reset();
        Engine::Debug::SetQuiet(true);
        // The sink holds a pointer to this fixture and must be removed before the fixture goes
        // away. Each line is copied into a string because the view is only borrowed for the call.
        Engine::Debug::SetSink([this](bool isError, std::string_view line) {
            // The concurrency test calls the bridge from several threads, so lines may arrive at
            // the same time.
            std::lock_guard lock(_mutex);
            _lines.push_back({isError, std::string(line)});
        });
    }

    void TearDown() override {
        // Dropped before the final Reset, so nothing logged from here on reaches a fixture that is
        // about to be destroyed.
        Engine::Debug::SetSink({});
        Engine::Debug::SetQuiet(false);
        PawmarkCrypto::Reset();
    }

    // Hands out a copy made under the lock, so callers can walk the lines while others are still
    // being added.
    std::vector<Line> Lines() {
        std::lock_guard lock(_mutex);
        return _lines;
    }

    // Text and severity must both match: an error containing the fragment does not count when an
    // ordinary line is asked for.
    bool Logged(const std::string& fragment, bool isError) {
        for (const Line& line : Lines()) {
            if (line.isError == isError && line.text.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Ignores severity, which suits proving that a text is absent from the whole log.
    bool AnyLineContains(const std::string& fragment) {
        for (const Line& line : Lines()) {
            if (line.text.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    std::mutex _mutex;
    std::vector<Line> _lines;
};

TEST_F(PawmarkCryptoTest, GeneratedKeysSignAndVerifyThroughTheRealLibrary) {
    const std::string accountData = R"({"user_id":"tabby01"})";
    std::string privateKey, publicKey, signature;
    PawmarkCrypto::CryptoGenerateKey(accountData, privateKey, publicKey, signature);

    EXPECT_TRUE(Logged("CryptoGenerateKey - ready", false));
    ASSERT_FALSE(privateKey.empty());
    ASSERT_FALSE(publicKey.empty());
    // The signature returned with a new key pair covers the account data itself, and the public
    // key of that pair verifies it.
    EXPECT_TRUE(SodiumVerifies(publicKey, accountData, signature));
    // With no path set, the default search settles on the ".so.1" name next to the executable.
    EXPECT_EQ(PawmarkCrypto::LoadedLibraryPath(), ExecutableDirectory() + "/libtabbyvale.so.1");

    const std::string data = R"({"cat_serial":17,"food_count":3})";
    const std::string requestSignature = PawmarkCrypto::CryptoGetSignature(privateKey, data);
    EXPECT_TRUE(SodiumVerifies(publicKey, data, requestSignature));

    std::string result;
    EXPECT_TRUE(PawmarkCrypto::CryptoCheckVerify(publicKey, data, requestSignature, result));
    EXPECT_EQ(result, "verified");
    // One added space is a different message, so the same signature must fail. The result text is
    // replaced, not appended to.
    EXPECT_FALSE(PawmarkCrypto::CryptoCheckVerify(publicKey, data + " ", requestSignature, result));
    EXPECT_EQ(result, "not verified");

    std::string otherPrivate, otherPublic, otherSignature;
    // The same account data gives a different pair the second time, so a key pair cannot be
    // recreated from that data.
    PawmarkCrypto::CryptoGenerateKey(accountData, otherPrivate, otherPublic, otherSignature);
    EXPECT_NE(otherPublic, publicKey);
    EXPECT_FALSE(PawmarkCrypto::CryptoCheckVerify(otherPublic, data, requestSignature, result));
    EXPECT_FALSE(SodiumVerifies(otherPublic, data, requestSignature));
    EXPECT_NE(PawmarkCrypto::CryptoGetSignature(otherPrivate, data), requestSignature);

    // This relies on the earlier assertion that the key is not empty, since an empty fragment
    // would be found in any line.
    EXPECT_FALSE(AnyLineContains(privateKey)) << "a private key reached the log";
}

TEST_F(PawmarkCryptoTest, CheckHashGivesTheSha256OfTheBlockText) {
    std::string hash = "untouched";
    EXPECT_TRUE(PawmarkCrypto::CryptoCheckHash("abc", hash));
    EXPECT_EQ(hash, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Empty text is valid input with a digest of its own, unlike an empty key, which yields no
    // signature.
    EXPECT_TRUE(PawmarkCrypto::CryptoCheckHash("", hash));
    EXPECT_EQ(hash, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST_F(PawmarkCryptoTest, InvalidKeyTextGivesAnEmptySignature) {
    EXPECT_EQ(PawmarkCrypto::CryptoGetSignature("", "data"), "");
    // The library is loaded here, so the empty result comes from the unusable key and not from a
    // failed load.
    EXPECT_EQ(PawmarkCrypto::CryptoGetSignature("not a key", "data"), "");
    std::string result = "untouched";
    EXPECT_FALSE(PawmarkCrypto::CryptoCheckVerify("", "data", "", result));
    // The call reached the library, so the old text is overwritten with an empty one. When the
    // library is missing the caller's text stays as it was.
    EXPECT_EQ(result, "");
}

TEST_F(PawmarkCryptoTest, LibraryLoadsFromAnExplicitPath) {
    const std::string path = ExecutableDirectory() + "/libtabbyvale.so";
    // The name lacks the ".1" of the default search, so the path reported at the end proves that
    // this setting was used.
    PawmarkCrypto::SetLibraryPath(path);
    std::string hash;
    EXPECT_TRUE(PawmarkCrypto::CryptoCheckHash("abc", hash));
    EXPECT_EQ(hash.size(), 64u);
    EXPECT_EQ(PawmarkCrypto::LoadedLibraryPath(), path);
}

TEST_F(PawmarkCryptoTest, MissingLibraryGivesNeutralResultsAndConsoleLines) {
    PawmarkCrypto::SetLibraryPath("/nonexistent/libtabbyvale.so.1");

    EXPECT_EQ(PawmarkCrypto::CryptoGetSignature("key", "data"), "");
    EXPECT_TRUE(Logged("CryptoGetSignature - unable to load tabbyvale", true));

    // CryptoGenerateKey returns nothing, so its three outputs are the only evidence. Distinct
    // starting letters that still join to "abc" show that none was written.
    std::string privateKey = "a", publicKey = "b", signature = "c";
    PawmarkCrypto::CryptoGenerateKey("data", privateKey, publicKey, signature);
    // The "ready" line appears even when loading fails, so it is no sign of success.
    EXPECT_TRUE(Logged("CryptoGenerateKey - ready", false));
    EXPECT_TRUE(Logged("CryptoGenerateKey - unable to load tabbyvale", true));
    EXPECT_EQ(privateKey + publicKey + signature, "abc");

    std::string hash = "kept";
    EXPECT_FALSE(PawmarkCrypto::CryptoCheckHash("data", hash));
    EXPECT_EQ(hash, "kept");
    EXPECT_TRUE(Logged("CryptoCheckHash - unable to load tabbyvale", true));

    std::string result = "kept";
    EXPECT_FALSE(PawmarkCrypto::CryptoCheckVerify("key", "data", "sig", result));
    EXPECT_EQ(result, "kept");
    EXPECT_TRUE(Logged("CryptoCheckVerify - unable to load tabbyvale", true));
    EXPECT_EQ(PawmarkCrypto::LoadedLibraryPath(), "");

    // Once the path is cleared the library is found again.
    PawmarkCrypto::Reset();
    EXPECT_TRUE(PawmarkCrypto::CryptoCheckHash("data", hash));
    EXPECT_EQ(hash.size(), 64u);
    EXPECT_EQ(PawmarkCrypto::LoadedLibraryPath(), ExecutableDirectory() + "/libtabbyvale.so.1");
}

// Entry points are looked up separately: a library that lacks some of them still serves the
// wrapper whose function it has, and each other wrapper logs the name it could not find.
TEST_F(PawmarkCryptoTest, MissingEntryPointFailsOnlyThatWrapper) {
    PawmarkCrypto::SetLibraryPath(ExecutableDirectory() + "/libpartial_tabbyvale.so");

    // The hash entry point is there: the call completed, so the wrapper says true whatever the library said.
    std::string hash;
    EXPECT_TRUE(PawmarkCrypto::CryptoCheckHash("data", hash));
    EXPECT_EQ(hash, "partial-library-hash");

    EXPECT_EQ(PawmarkCrypto::CryptoGetSignature("key", "data"), "");
    EXPECT_TRUE(Logged("CryptoGetSignature - entry point GetSignature not found", true));

    std::string privateKey, publicKey, signature = "initial";
    PawmarkCrypto::CryptoGenerateKey("data", privateKey, publicKey, signature);
    EXPECT_EQ(signature, "initial");
    EXPECT_TRUE(Logged("CryptoGenerateKey - entry point GenerateKey not found", true));

    std::string result;
    EXPECT_FALSE(PawmarkCrypto::CryptoCheckVerify("key", "data", "sig", result));
    EXPECT_TRUE(Logged("CryptoCheckVerify - entry point CheckVerify not found", true));
}

TEST_F(PawmarkCryptoTest, TextWithEmbeddedNulIsRefusedRatherThanCutShort) {
    std::string privateKey, publicKey, signature;
    PawmarkCrypto::CryptoGenerateKey("seed", privateKey, publicKey, signature);
    ASSERT_FALSE(privateKey.empty());

    // The explicit length of 7 keeps the NUL and what follows it; built from the literal alone,
    // the string would stop at "abc".
    const std::string data("abc\0def", 7);
    // The library takes C strings and would see only "abc", so a signature would cover less than
    // the caller passed. Refusing gives an empty signature instead.
    EXPECT_EQ(PawmarkCrypto::CryptoGetSignature(privateKey, data), "");
    EXPECT_TRUE(Logged("CryptoGetSignature - key or data contains a NUL character", true));
    std::string hash = "kept";
    EXPECT_FALSE(PawmarkCrypto::CryptoCheckHash(data, hash));
    EXPECT_EQ(hash, "kept");
}

TEST_F(PawmarkCryptoTest, ConcurrentFirstUseLoadsOnceAndEverySignatureVerifies) {
    std::string privateKey, publicKey, signature;
    PawmarkCrypto::CryptoGenerateKey("seed", privateKey, publicKey, signature);
    ASSERT_FALSE(privateKey.empty());
    // The key texts belong to the test, so they stay usable after the library state is dropped.
    PawmarkCrypto::Reset();  // the threads below race to load the library again

    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 40; ++i) {
                // Six threads with 40 rounds make 240 different messages, such as "3:17", so a
                // signature handed to the wrong thread would fail to verify.
                const std::string data = std::to_string(t) + ":" + std::to_string(i);
                const std::string sig = PawmarkCrypto::CryptoGetSignature(privateKey, data);
                std::string result;
                if (!PawmarkCrypto::CryptoCheckVerify(publicKey, data, sig, result) ||
                    !SodiumVerifies(publicKey, data, sig)) {
                    ++failures;
                }
            }
        });
    }
    // The threads use locals by reference, so all must finish before the count is read and those
    // locals go out of scope.
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(PawmarkCrypto::LoadedLibraryPath(), ExecutableDirectory() + "/libtabbyvale.so.1");
}

}  // namespace
