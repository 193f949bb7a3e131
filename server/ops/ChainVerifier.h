#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "server/store/Records.h"

namespace Engine {
class JsonValue;
}

namespace PawmarkServer {

// What a verification found: the height and hash of the head block when every block holds, else the
// first block that fails and why.
struct ChainReport {
    bool ok = true;
    size_t blocks = 0;        // blocks that verified
    size_t transactions = 0;  // carried-out transactions whose signatures were checked
    int64_t height = -1;      // index of the newest verified block
    std::string headHash;
    int64_t failedBlock = -1;  // index of the block that fails (its position when its index is wrong)
    std::string problem;       // empty while ok
};

// Checks a chain block by block, oldest first: indexes from 0 without a gap, each block's hash over
// its exact text, each link to the previous hash, and (when asked) the signature of every carried-out
// transaction under the key its account published at creation, as anyone holding the blocks can.
// It keeps only the current keys, so a chain of any length is checked as it is read.
class ChainVerifier {
public:
    explicit ChainVerifier(bool checkSignatures);

    // Verifies the next block; false from the first block that fails on.
    bool Add(const BlockRow& block);
    const ChainReport& Report() const { return _report; }

    // Reads the blocks of a SQLite ledger file without writing to it (safe beside a running server)
    // and verifies them all with signatures.
    static ChainReport VerifyFile(const std::string& sqlitePath);

private:
    bool Fail(int64_t block, std::string problem);
    // Without signatures to check, a text that opens with the expected index and link needs no parse.
    bool OpensAsExpected(const std::string& info, int64_t index) const;
    bool Accept(const BlockRow& block);
    bool CheckTransactions(int64_t index, const Engine::JsonValue& carriedOut);

    bool _checkSignatures;
    ChainReport _report;
    std::unordered_map<std::string, std::string> _keys;  // user id -> published key
};

}  // namespace PawmarkServer
