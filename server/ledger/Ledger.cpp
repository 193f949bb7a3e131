#include "server/ledger/Ledger.h"

#include <pthread.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/base/JsonValue.h"
#include "server/common/DateText.h"
#include "server/common/Protocol.h"
#include "server/common/RequestJson.h"
#include "server/config/ServerConfig.h"
#include "server/crypto/Signing.h"
#include "server/ops/ChainVerifier.h"
#include "server/ops/LogLine.h"
#include "server/rules/Economy.h"
#include "server/rules/OperationShape.h"
#include "server/rules/RuleBook.h"
#include "server/store/Store.h"

namespace PawmarkServer {
namespace {

constexpr size_t kMaxTransactionsPerBlock = 2000;

// The block content that is hashed, members in their fixed order.
std::string BlockInfo(int64_t index, const std::string& prevHash, int64_t time, Engine::JsonValue done,
                      Engine::JsonValue refused) {
    auto info = Engine::JsonValue::MakeObject();
    info.Set("index", index);
    info.Set("prev_hash", prevHash);
    info.Set("time", FormatDateText(time));
    info.Set("transation_list", std::move(done));
    info.Set("excepted_transation_list", std::move(refused));
    return info.ToJson();
}

}  // namespace

Ledger::Ledger(Store& store, const Economy& economy, const ServerConfig& config)
    : _store(store),
      _economy(economy),
      _config(config),
      _chain(static_cast<size_t>(config.chainMemoryBytes)),
      _ruleRandom(config.seed),
      _orderRandom(config.seed == 0 ? 0 : config.seed ^ 0x9e3779b97f4a7c15ULL),
      _replays(config.freshnessSeconds),
      _journalWriter([this] { JournalLoop(); }) {}

Ledger::~Ledger() {
    StopBlockMaker();
    {
        std::lock_guard lock(_queueMutex);
        _journalStopping = true;
    }
    _queueWake.notify_all();
    _journalWriter.join();
}

void Ledger::RememberNonces(int64_t newestIndex) {
    // Every request answered 200 is in a block or in the journal; those signed within the window keep
    // their nonces, newest blocks first until the blocks are older than any fresh request.
    const int64_t now = NowSeconds();
    const int64_t oldest = now - _replays.WindowSeconds();
    auto remember = [&](const std::string& userId, const std::string& data) {
        const auto inner = Engine::JsonValue::Parse(data);
        if (!inner) return;
        if (const auto freshness = OperationShape::Freshness(*inner)) {
            _replays.Remember(userId, freshness->nonce, freshness->time, now);
        }
    };
    auto tx = _store.BeginRead();
    for (int64_t index = newestIndex; index >= 0; --index) {
        const auto text = tx->BlockInfo(index);
        if (!text) break;
        const auto info = Engine::JsonValue::Parse(*text);
        if (!info) continue;
        // A block holds requests answered before it was made, at most one window before.
        const auto made = ParseDateText((*info)["time"].AsString());
        if (made && *made < oldest) break;
        for (const auto* list : {"transation_list", "excepted_transation_list"}) {
            for (const auto& transaction : (*info)[list].Elements()) {
                remember(transaction["user_id"].AsString(), transaction["data"].AsString());
            }
        }
    }
    for (const auto& entry : tx->PendingJournal(SIZE_MAX)) remember(entry.userId, entry.data);
}

void Ledger::Open() {
    // A stored chain that no longer verifies is not served: better stopped than wrong. Links and hashes
    // are checked here; the signatures of every transaction too by the offline verify command. The
    // blocks pass one at a time, so a long chain is never in memory whole.
    ChainVerifier verifier(false);
    _chain.Load({});
    {
        auto lock = _chain.WriteLock();
        _store.ForEachBlock([&](BlockRow&& block) {
            if (!verifier.Add(block)) {
                const ChainReport& report = verifier.Report();
                throw std::runtime_error("the stored chain does not verify at block " +
                                         std::to_string(report.failedBlock) + ": " + report.problem);
            }
            std::string sent = Chain::SentForm(block);
            _chain.Append(std::move(block), std::move(sent));
        });
        if (_chain.Size() == 0) {
            BlockRow genesis;
            genesis.index = 0;
            genesis.info = BlockInfo(0, "", NowSeconds(), Engine::JsonValue::MakeArray(),
                                     Engine::JsonValue::MakeArray());
            genesis.hash = Signing::Hash(genesis.info);
            auto tx = _store.BeginWrite();
            tx->AppendBlock(genesis);
            tx->Commit();
            LogLine("genesis_block").Add("hash", genesis.hash).Write();
            std::string sent = Chain::SentForm(genesis);
            _chain.Append(std::move(genesis), std::move(sent));
        }
    }
    RememberNonces(_chain.Newest()->index);
    _pending = _store.PendingCount() > 0;
}

void Ledger::StartBlockMaker() {
    std::lock_guard lock(_wakeMutex);
    if (_maker.joinable()) return;
    _stopping = false;
    _maker = std::thread([this] { BlockMakerLoop(); });
}

void Ledger::StopBlockMaker() {
    {
        std::lock_guard lock(_wakeMutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_maker.joinable()) _maker.join();
}

void Ledger::BlockMakerLoop() {
    pthread_setname_np(pthread_self(), "block-maker");
    const auto interval = std::chrono::milliseconds(_config.blockIntervalMs);
    while (true) {
        {
            std::unique_lock lock(_wakeMutex);
            if (_wake.wait_for(lock, interval, [this] { return _stopping; })) return;
        }
        if (!_pending) continue;
        try {
            // Several blocks in a row when more is waiting than one block takes.
            while (MakeBlock()) {
                std::lock_guard lock(_wakeMutex);
                if (_stopping) return;
            }
        } catch (const std::exception& error) {
            LogLine("block_failed", LogLine::Level::Error)
                .Add("retry", true)
                .Add("reason", error.what())
                .Write();
        }
    }
}

void Ledger::SubmitAsync(JournalEntry entry, SubmitDone done) {
    {
        std::lock_guard lock(_queueMutex);
        _queue.push_back({std::move(entry), std::move(done)});
    }
    _queueWake.notify_one();
}

void Ledger::Submit(const JournalEntry& entry) {
    std::mutex mutex;
    std::condition_variable written;
    bool finished = false;
    std::exception_ptr failure;
    SubmitAsync(entry, [&](std::exception_ptr error) {
        std::lock_guard lock(mutex);
        failure = error;
        finished = true;
        written.notify_one();
    });
    std::unique_lock lock(mutex);
    written.wait(lock, [&] { return finished; });
    if (failure) std::rethrow_exception(failure);
}

void Ledger::JournalLoop() {
    pthread_setname_np(pthread_self(), "journal");
    std::vector<QueuedEntry> batch;
    std::unique_lock lock(_queueMutex);
    while (true) {
        _queueWake.wait(lock, [this] { return _journalStopping || !_queue.empty(); });
        if (_queue.empty()) return;  // stopping with nothing left to write
        batch.swap(_queue);
        lock.unlock();
        std::exception_ptr error;
        try {
            std::vector<const JournalEntry*> entries;
            entries.reserve(batch.size());
            for (const QueuedEntry& queued : batch) entries.push_back(&queued.entry);
            _store.AppendJournal(entries);
            _pending = true;
        } catch (...) {
            error = std::current_exception();
        }
        for (QueuedEntry& queued : batch) {
            if (queued.done) queued.done(error);
        }
        batch.clear();
        lock.lock();
    }
}

bool Ledger::MakeBlock() {
    std::lock_guard makeLock(_makeMutex);
    auto tx = _store.BeginWrite();
    const auto entries = tx->PendingJournal(kMaxTransactionsPerBlock);
    if (entries.empty()) {
        _pending = false;
        return false;
    }
    const auto started = std::chrono::steady_clock::now();
    const int64_t now = NowSeconds();
    RuleContext ctx{*tx, _economy, _ruleRandom, _config, now};
    auto done = Engine::JsonValue::MakeArray();
    auto refused = Engine::JsonValue::MakeArray();
    std::vector<std::string> keysChanged;
    for (const auto& entry : entries) {
        PendingOperation op;
        op.type = static_cast<NetworkProtocolType>(entry.type);
        op.userId = entry.userId;
        op.publicKey = entry.publicKey;
        auto addData = Engine::JsonValue::MakeObject();
        NetworkErrorCode code = NO_ERROR_CODE;
        const auto parsed = RequestJson::Parse(entry.data);
        tx->Savepoint();
        if (!parsed || !OperationShape::Matches(op.type, *parsed) || !IsLedgerOperation(op.type)) {
            code = NetworkErrorCode::PARAMETER_ERROR;
        } else {
            op.data = *parsed;
            if (op.type != NetworkProtocolType::CREATE_ACCOUNT) {
                // The signature was verified when the request arrived, with the key the entry names. The
                // id may have been freed and taken by another key since: then that key must match.
                // Entries written before the key was kept carry none and are verified here.
                const auto account = tx->GetAccount(op.userId);
                if (!account) {
                    code = NetworkErrorCode::NOT_EXISTS_USER;
                } else if (entry.publicKey.empty()
                               ? !Signing::Verify(account->publicKey, entry.data, entry.signature)
                               : account->publicKey != entry.publicKey) {
                    code = NetworkErrorCode::KEY_ERROR;
                }
            }
            if (code == NO_ERROR_CODE) code = RuleBook::Decide(ctx, op, addData);
        }
        if (code == NO_ERROR_CODE) {
            tx->ReleaseSavepoint();
            if (op.type == NetworkProtocolType::CREATE_ACCOUNT ||
                op.type == NetworkProtocolType::UNREGISTRATION) {
                keysChanged.push_back(entry.userId);
            }
        } else {
            tx->RollbackToSavepoint();
        }
        auto transaction = Engine::JsonValue::MakeObject();
        transaction.Set("type", entry.type);
        transaction.Set("user_id", entry.userId);
        transaction.Set("time", FormatDateText(entry.time));
        transaction.Set("data", entry.data);
        transaction.Set("signature", entry.signature);
        if (code != NO_ERROR_CODE) addData.Set("error_result", static_cast<int32_t>(code));
        transaction.Set("add_data", std::move(addData));
        (code == NO_ERROR_CODE ? done : refused).Add(std::move(transaction));
    }
    BlockRow block;
    {
        auto lock = _chain.ReadLock();
        const BlockRow* newest = _chain.Newest();
        block.index = newest->index + 1;
        block.info = BlockInfo(block.index, newest->hash, now, std::move(done), std::move(refused));
    }
    block.hash = Signing::Hash(block.info);
    if (block.hash.empty()) throw std::runtime_error("block hash failed");
    tx->AppendBlock(block);
    tx->DeleteJournalUpTo(entries.back().seq);
    // Committed before the chain takes the block, so no heartbeat waits for the disk; a request that
    // still meets an old key in between is refused at block time, where the key is compared.
    std::string sent = Chain::SentForm(block);
    std::function<void()> afterCommit = _stateReader ? _stateReader(*tx) : nullptr;
    tx->Commit();
    if (afterCommit) afterCommit();
    {
        auto lock = _chain.WriteLock();
        for (const auto& userId : keysChanged) _keys.Forget(userId);
        _chain.Append(std::move(block), std::move(sent));
    }
    if (_blockObserver) {
        _blockObserver(entries.size(), std::chrono::duration_cast<std::chrono::microseconds>(
                                           std::chrono::steady_clock::now() - started));
    }
    return true;
}

std::string Ledger::NewestHash() {
    auto lock = _chain.ReadLock();
    const BlockRow* newest = _chain.Newest();
    return newest == nullptr ? std::string() : newest->hash;
}

bool Ledger::IsKnownHash(const std::string& hash) {
    auto lock = _chain.ReadLock();
    return _chain.Find(hash).has_value();
}

std::string Ledger::HeartbeatReply(const std::string& lastBlockHash,
                                   const std::string& lastCheckingBlockHash) {
    bool orderCheck = false;
    uint64_t orderDraw = 0;
    {
        std::lock_guard lock(_orderMutex);
        orderCheck = _orderRandom.Chance(_config.hashCheckProbability);
        if (orderCheck) orderDraw = _orderRandom.Below(1ULL << 62);
    }
    // What to send is chosen under the chain's lock; block texts no longer kept in memory are read
    // from the store after it is released (committed blocks never change), so a heartbeat of a client
    // far behind does not hold the block maker back.
    struct Part {
        BlockRow block;  // index and hash
        std::shared_ptr<const std::string> sent;
    };
    std::vector<Part> parts;
    std::optional<Part> check;
    size_t blockBytes = 0;
    std::string lastSent;
    {
        auto lock = _chain.ReadLock();
        const size_t size = _chain.Size();
        const BlockRow* newest = _chain.Newest();
        if (newest != nullptr) lastSent = newest->hash;
        // The blocks after the client's newest: at least one, then as many as fit the byte budget.
        if (const auto position = _chain.Find(lastBlockHash)) {
            const size_t first = *position + 1;
            const size_t end = std::min(size, first + static_cast<size_t>(_config.maxBlocksPerHeartbeat));
            for (size_t i = first; i < end; ++i) {
                const size_t bytes = _chain.SentSizeAt(i);
                if (i > first && blockBytes + bytes > static_cast<size_t>(_config.maxHeartbeatBytes)) break;
                blockBytes += (i > first ? 1 : 0) + bytes;  // with the comma before it
                parts.push_back({_chain.At(i), _chain.KeptSentAt(i)});
            }
            if (!parts.empty()) lastSent = parts.back().block.hash;
        }
        if (orderCheck) {
            // A random committed block other than the one the client checked last.
            const auto skip = _chain.Find(lastCheckingBlockHash);
            const size_t choices = skip ? size - 1 : size;
            if (choices > 0) {
                size_t pick = static_cast<size_t>(orderDraw % choices);
                if (skip && pick >= *skip) ++pick;
                check = Part{_chain.At(pick), _chain.KeptSentAt(pick)};
            }
        }
    }
    std::unique_ptr<StoreTransaction> tx;
    auto storedInfo = [&](const BlockRow& block) {
        if (!tx) tx = _store.BeginRead();
        auto info = tx->BlockInfo(block.index);
        if (!info)
            throw std::runtime_error("block " + std::to_string(block.index) + " is missing from the store");
        return std::move(*info);
    };
    for (Part& part : parts) {
        if (!part.sent) {
            part.sent = std::make_shared<const std::string>(
                Chain::SentForm({part.block.index, part.block.hash, storedInfo(part.block)}));
        }
    }
    // Written once into a text of its final size: a reply may carry megabytes of blocks.
    std::string reply;
    reply.reserve(blockBytes + 256);
    reply += "{\"last_block_hash\":";
    reply += Engine::JsonValue(lastSent).ToJson();
    if (check) {
        const std::string info =
            check->sent ? Chain::InfoOfSent(*check->sent, check->block.hash) : storedInfo(check->block);
        reply += ",\"check_block_hash_info\":{\"hash\":" + Engine::JsonValue(check->block.hash).ToJson() +
                 ",\"block_info\":" + Engine::JsonValue(info).ToJson() + "}";
    }
    if (!parts.empty()) {
        reply += ",\"block_list\":[";
        for (size_t i = 0; i < parts.size(); ++i) {
            if (i > 0) reply += ',';
            reply += *parts[i].sent;
        }
        reply += ']';
    }
    reply += '}';
    return reply;
}

}  // namespace PawmarkServer
