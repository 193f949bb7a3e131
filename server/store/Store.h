#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/store/Records.h"

namespace PawmarkServer {

// One transaction on the game state. A write transaction is exclusive and only takes effect on
// Commit(); destroying it uncommitted rolls everything back. A read transaction sees one snapshot.
class StoreTransaction {
public:
    virtual ~StoreTransaction() = default;

    virtual std::optional<Account> GetAccount(const std::string& userId) = 0;
    virtual void PutAccount(const Account& account) = 0;
    // Removes the account with its cats, offers and mail.
    virtual void DeleteAccount(const std::string& userId) = 0;

    virtual std::optional<Cat> GetCat(int32_t serial) = 0;
    virtual void PutCat(const Cat& cat) = 0;
    virtual std::vector<Cat> CatsOfOwner(const std::string& owner) = 0;  // serial order
    virtual std::vector<Cat> ChildrenOf(int32_t serial) = 0;             // serial order

    virtual std::optional<Offer> GetOffer(OfferKind kind, int32_t serial) = 0;
    virtual void PutOffer(const Offer& offer) = 0;
    virtual void DeleteOffer(OfferKind kind, int32_t serial) = 0;
    virtual std::vector<Offer> Offers(OfferKind kind) = 0;  // serial order
    virtual std::vector<Offer> OffersOfOwner(OfferKind kind, const std::string& owner) = 0;

    virtual std::optional<ReceivedMail> GetReceivedMail(int32_t index) = 0;
    virtual void PutReceivedMail(const ReceivedMail& mail) = 0;
    virtual void DeleteReceivedMail(int32_t index) = 0;
    virtual std::vector<ReceivedMail> ReceivedMailOf(const std::string& owner) = 0;
    virtual std::optional<SentMail> GetSentMail(int32_t index) = 0;
    virtual void PutSentMail(const SentMail& mail) = 0;
    virtual void DeleteSentMail(int32_t index) = 0;
    virtual std::vector<SentMail> SentMailOf(const std::string& owner) = 0;

    // The next value of a named sequence (cat serials, mail indexes), starting at 1.
    virtual int64_t NextSequence(const std::string& name) = 0;
    virtual int32_t PurebredIssued(int32_t kind) = 0;
    virtual void SetPurebredIssued(int32_t kind, int32_t count) = 0;
    virtual bool IsPurchaseUsed(const std::string& transactionId) = 0;
    virtual void MarkPurchaseUsed(const std::string& transactionId, const std::string& userId) = 0;

    virtual std::vector<JournalEntry> PendingJournal(size_t limit) = 0;
    virtual void DeleteJournalUpTo(int64_t seq) = 0;
    virtual void AppendBlock(const BlockRow& block) = 0;
    // The hashed text of the committed block with this index, if this transaction sees it.
    virtual std::optional<std::string> BlockInfo(int64_t index) = 0;
    // The hash of the newest committed block this transaction sees ("" before the first one). Read
    // first in a read transaction, it names the block whose state every later read sees.
    virtual std::string NewestBlockHash() = 0;

    // Nested undo points, so that a refused transaction leaves nothing behind in its block.
    virtual void Savepoint() = 0;
    virtual void ReleaseSavepoint() = 0;
    virtual void RollbackToSavepoint() = 0;

    virtual void Commit() = 0;
};

// The database behind the server.
class Store {
public:
    virtual ~Store() = default;
    virtual std::unique_ptr<StoreTransaction> BeginWrite() = 0;
    virtual std::unique_ptr<StoreTransaction> BeginRead() = 0;
    // Appends requests to the pending journal in one commit and returns once they are on disk.
    virtual void AppendJournal(const std::vector<const JournalEntry*>& entries) = 0;
    virtual size_t PendingCount() = 0;
    virtual std::vector<BlockRow> LoadBlocks() = 0;
    // Hands every committed block to visit, oldest first, one at a time (a long chain is never held
    // whole); an exception from visit stops the walk and is passed on.
    virtual void ForEachBlock(const std::function<void(BlockRow&&)>& visit) = 0;
    virtual void RecordAttestation(const Attestation& attestation) = 0;
    virtual std::vector<Attestation> Attestations() = 0;
};

// Opens the store named by a database URL; throws std::runtime_error when it cannot.
std::unique_ptr<Store> OpenStore(const std::string& url);

}  // namespace PawmarkServer
