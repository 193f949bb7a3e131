/*
 * Replays a chain of blocks from the oldest, holding each one against the running report: the
 * count of accepted blocks is the index the next must have, and the head hash is the link it must
 * carry. An accepted block moves that state on and the first failure freezes it, so blocks must be
 * added in index order. With signatures on, the published keys are rebuilt from the transactions
 * as the walk goes.
 */
#include "server/ops/ChainVerifier.h"

#include <stdexcept>

#include "engine/base/JsonValue.h"
#include "server/common/Protocol.h"
#include "server/crypto/Signing.h"
#include "server/store/SqliteConnection.h"

namespace PawmarkServer {

ChainVerifier::ChainVerifier(bool checkSignatures) : _checkSignatures(checkSignatures) {}

// Returns false so that a check can end with it. The block count, height and head hash stay at the
// last block that held.
bool ChainVerifier::Fail(int64_t block, std::string problem) {
    _report.ok = false;
    _report.failedBlock = block;
    _report.problem = std::move(problem);
    return false;
}

bool ChainVerifier::Add(const BlockRow& block) {
    if (!_report.ok) return false;
    const auto expected = static_cast<int64_t>(_report.blocks);
    if (block.index != expected) {
        return Fail(expected, "block " + std::to_string(expected) + " is missing (found index " +
                                  std::to_string(block.index) + ")");
    }
    // The hash is taken over the stored text as it stands, not over re-serialised JSON, which
    // could differ in spacing or member order.
    if (Signing::Hash(block.info) != block.hash) return Fail(expected, "its text does not match its hash");
    if (!_checkSignatures && OpensAsExpected(block.info, expected)) return Accept(block);
    const auto info = Engine::JsonValue::Parse(block.info);
    if (!info || !info->IsObject()) return Fail(expected, "its text is not a JSON object");
    if ((*info)["index"].AsLong() != expected) return Fail(expected, "its text names another index");
    if ((*info)["prev_hash"].AsString() != _report.headHash) {
        return Fail(expected, "it does not link to the previous block's hash");
    }
    if (_checkSignatures && !CheckTransactions(expected, (*info)["transation_list"])) return false;
    return Accept(block);
}

// The comma after the index matters: for index 1 the opening starts {"index":1, and a text
// starting {"index":12 cannot match it. A text shorter than the opening compares unequal too and
// goes on to the parse.
bool ChainVerifier::OpensAsExpected(const std::string& info, int64_t index) const {
    // The block maker writes "index" and "prev_hash" first: a text that opens with the expected ones
    // names them without being parsed (megabytes per block, at every start). Any other text is parsed.
    const std::string opening = "{\"index\":" + std::to_string(index) +
                                ",\"prev_hash\":" + Engine::JsonValue(_report.headHash).ToJson() + ",";
    return info.compare(0, opening.size(), opening) == 0;
}

bool ChainVerifier::Accept(const BlockRow& block) {
    ++_report.blocks;
    _report.height = block.index;
    _report.headHash = block.hash;
    return true;
}

bool ChainVerifier::CheckTransactions(int64_t index, const Engine::JsonValue& carriedOut) {
    if (!carriedOut.IsArray()) return Fail(index, "its transaction list is not a list");
    // Refused transactions are left out: a request refused for its key never had a good signature.
    for (const auto& transaction : carriedOut.Elements()) {
        const auto type = static_cast<NetworkProtocolType>(transaction["type"].AsInt());
        const std::string& userId = transaction["user_id"].AsString();
        const std::string& data = transaction["data"].AsString();
        const std::string& signature = transaction["signature"].AsString();
        std::string key;
        if (type == NetworkProtocolType::CREATE_ACCOUNT) {
            key = transaction["add_data"]["publickey"].AsString();
        } else if (const auto found = _keys.find(userId); found != _keys.end()) {
            key = found->second;
        }
        if (key.empty()) return Fail(index, "a transaction of user " + userId + " has no published key");
        if (!Signing::Verify(key, data, signature)) {
            return Fail(index, "the signature of a transaction of user " + userId + " does not verify");
        }
        // The keys change only after the signature holds, so an unregistration is itself checked
        // under the key it then removes. Later transactions of that user fail until another
        // creation stores a key.
        if (type == NetworkProtocolType::CREATE_ACCOUNT) _keys[userId] = key;
        if (type == NetworkProtocolType::UNREGISTRATION) _keys.erase(userId);
        ++_report.transactions;
    }
    return true;
}

ChainReport ChainVerifier::VerifyFile(const std::string& sqlitePath) {
    ChainVerifier verifier(true);
    try {
        SqliteConnection connection(sqlitePath, false);
        auto rows = connection.Prepare("SELECT idx, hash, info FROM blocks ORDER BY idx");
        while (rows.Step()) {
            if (!verifier.Add({rows.Int(0), rows.Text(1), rows.Text(2)})) break;
        }
    } catch (const std::exception& error) {
        // An exception is not tied to a block, so the failed index stays -1 while the counts show
        // how far the reading got.
        verifier._report.ok = false;
        verifier._report.problem = error.what();
        return verifier._report;
    }
    // An empty table never enters the loop body, so the report would still say ok here.
    if (verifier._report.ok && verifier._report.blocks == 0) {
        verifier._report.ok = false;
        verifier._report.problem = "the ledger holds no block";
    }
    return verifier._report;
}

}  // namespace PawmarkServer
