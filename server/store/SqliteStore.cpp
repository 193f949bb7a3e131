/*
 * Stores the game state, the blocks and the pending request journal in two SQLite files: the state
 * at the given path and the journal beside it with ".pending" added. Game rules work through
 * SqliteTransaction, which either holds the single writer connection under its mutex or borrows a
 * read-only connection from a pool. New requests are appended to the journal file, and a block's
 * transaction only moves a mark in the state file saying how far the journal has been taken. After
 * that commit the mark is passed on in memory, and the next append deletes the entries it covers.
 */
#include "server/store/SqliteStore.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "server/ops/LogLine.h"
#include "server/store/SqliteConnection.h"

namespace PawmarkServer {
namespace {

// Run at every start, so each statement must be harmless on a database that already has data. The
// OR IGNORE on journal_consumed matters most: it creates the mark at 0 once and never sets an
// existing one back.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
  user_id TEXT PRIMARY KEY, public_key TEXT NOT NULL, gem INTEGER NOT NULL, food INTEGER NOT NULL,
  next_box_time INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS cats (
  serial INTEGER PRIMARY KEY, owner TEXT NOT NULL, generation INTEGER NOT NULL, genes TEXT NOT NULL,
  satiety INTEGER NOT NULL, last_feed_time INTEGER NOT NULL, cooltime_index INTEGER NOT NULL,
  breed_wait_end INTEGER NOT NULL, growth_end INTEGER NOT NULL, father INTEGER NOT NULL,
  mother INTEGER NOT NULL, in_pet_shop INTEGER NOT NULL, sold INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS cats_owner ON cats(owner);
CREATE INDEX IF NOT EXISTS cats_father ON cats(father);
CREATE INDEX IF NOT EXISTS cats_mother ON cats(mother);
CREATE TABLE IF NOT EXISTS offers (
  kind INTEGER NOT NULL, serial INTEGER NOT NULL, owner TEXT NOT NULL, price INTEGER NOT NULL,
  expires INTEGER NOT NULL, PRIMARY KEY (kind, serial));
DROP INDEX IF EXISTS offers_owner;
CREATE INDEX IF NOT EXISTS offers_owner_kind ON offers(owner, kind, serial);
CREATE TABLE IF NOT EXISTS received_mail (
  idx INTEGER PRIMARY KEY, owner TEXT NOT NULL, type INTEGER NOT NULL, target_user_id TEXT NOT NULL,
  time INTEGER NOT NULL, gem INTEGER NOT NULL, cat_info TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS received_mail_owner ON received_mail(owner);
CREATE TABLE IF NOT EXISTS sent_mail (
  idx INTEGER PRIMARY KEY, owner TEXT NOT NULL, target_user_id TEXT NOT NULL, time INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS sent_mail_owner ON sent_mail(owner);
CREATE TABLE IF NOT EXISTS sequences (name TEXT PRIMARY KEY, value INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS purebred_issued (kind INTEGER PRIMARY KEY, issued INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS used_purchases (
  transaction_id TEXT PRIMARY KEY, user_id TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS journal (
  seq INTEGER PRIMARY KEY AUTOINCREMENT, type INTEGER NOT NULL, user_id TEXT NOT NULL,
  time INTEGER NOT NULL, data TEXT NOT NULL, signature TEXT NOT NULL, public_key TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS journal_consumed (id INTEGER PRIMARY KEY CHECK (id = 1), seq INTEGER NOT NULL);
INSERT OR IGNORE INTO journal_consumed (id, seq) VALUES (1, 0);
CREATE TABLE IF NOT EXISTS blocks (idx INTEGER PRIMARY KEY, hash TEXT NOT NULL UNIQUE, info TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS attestations (
  id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT NOT NULL, hash TEXT NOT NULL,
  result_hash TEXT NOT NULL, matches INTEGER NOT NULL, time INTEGER NOT NULL);
)sql";

// The pending journal lives in a database file of its own, so that appending never waits for the block
// maker's write transaction on the game state. A block records, in that same transaction, the last
// journal entry it took ("journal_consumed"); entries up to it are removed from the journal later.
constexpr const char* kJournalSchema = R"sql(
CREATE TABLE IF NOT EXISTS journal (
  seq INTEGER PRIMARY KEY AUTOINCREMENT, type INTEGER NOT NULL, user_id TEXT NOT NULL,
  time INTEGER NOT NULL, data TEXT NOT NULL, signature TEXT NOT NULL, public_key TEXT NOT NULL);
)sql";

// Gem and snack counts are unsigned 64-bit; SQLite keeps their bit pattern in a signed column.
int64_t ToColumn(uint64_t value) {
    // 18446744073709551615 is stored as -1, and FromColumn turns it back into the same number. SQL
    // that compared, sorted or summed such a column would see the signed value.
    return static_cast<int64_t>(value);
}
uint64_t FromColumn(int64_t value) {
    return static_cast<uint64_t>(value);
}

// The start of each query that reads whole rows, its columns in the order of the Read function below.
// They are literals joined at compile time: the connection caches statements by the address of their text.
#define SELECT_CATS                                                                                      \
    "SELECT serial, owner, generation, genes, satiety, last_feed_time, cooltime_index, breed_wait_end, " \
    "growth_end, father, mother, in_pet_shop, sold FROM cats "
// The space at the end lets a WHERE literal follow directly.
#define SELECT_OFFERS "SELECT kind, serial, owner, price, expires FROM offers "
#define SELECT_RECEIVED_MAIL \
    "SELECT idx, owner, type, target_user_id, time, gem, cat_info FROM received_mail "
#define SELECT_SENT_MAIL "SELECT idx, owner, target_user_id, time FROM sent_mail "

// Columns are read by position, so their order here is tied to SELECT_CATS. A further column would
// go at the end of that list and be read as number 13, with PutCat and the schema changed to
// match.
Cat ReadCat(const SqliteStatement& s) {
    Cat cat;
    cat.serial = static_cast<int32_t>(s.Int(0));
    cat.owner = s.Text(1);
    cat.generation = static_cast<int32_t>(s.Int(2));
    cat.genes = s.Text(3);
    cat.satiety = static_cast<int32_t>(s.Int(4));
    cat.lastFeedTime = s.Int(5);
    cat.cooltimeIndex = static_cast<int32_t>(s.Int(6));
    cat.breedWaitEnd = s.Int(7);
    cat.growthEnd = s.Int(8);
    cat.father = static_cast<int32_t>(s.Int(9));
    cat.mother = static_cast<int32_t>(s.Int(10));
    cat.inPetShop = s.Int(11) != 0;
    cat.sold = s.Int(12) != 0;
    return cat;
}

// The price is the unsigned column here and goes through FromColumn; the expiry is a plain signed
// time.
Offer ReadOffer(const SqliteStatement& s) {
    Offer offer;
    offer.kind = static_cast<OfferKind>(s.Int(0));
    offer.serial = static_cast<int32_t>(s.Int(1));
    offer.owner = s.Text(2);
    offer.price = FromColumn(s.Int(3));
    offer.expires = s.Int(4);
    return offer;
}

ReceivedMail ReadReceivedMail(const SqliteStatement& s) {
    ReceivedMail mail;
    mail.index = static_cast<int32_t>(s.Int(0));
    mail.owner = s.Text(1);
    mail.type = static_cast<int32_t>(s.Int(2));
    mail.targetUserId = s.Text(3);
    mail.time = s.Int(4);
    mail.gem = FromColumn(s.Int(5));
    mail.catInfo = s.Text(6);
    return mail;
}

SentMail ReadSentMail(const SqliteStatement& s) {
    SentMail mail;
    mail.index = static_cast<int32_t>(s.Int(0));
    mail.owner = s.Text(1);
    mail.targetUserId = s.Text(2);
    mail.time = s.Int(3);
    return mail;
}

// Every row the statement gives, each read with read.
template <class Read>
auto ReadRows(SqliteStatement& s, Read read) {
    // The element type follows from what read returns, so ReadCat gives a vector of Cat. A query
    // without matches gives an empty vector.
    std::vector<decltype(read(s))> rows;
    while (s.Step()) rows.push_back(read(s));
    return rows;
}

}  // namespace

// A transaction on one connection; a write transaction also holds the writer lock.
class SqliteTransaction final : public StoreTransaction {
public:
    // Whether the passed lock is owned decides the kind of transaction, here and again in the
    // destructor.
    SqliteTransaction(SqliteStore& store, std::shared_ptr<SqliteConnection> connection,
                      std::unique_lock<std::mutex> writerLock)
        : _store(store), _connection(std::move(connection)), _writerLock(std::move(writerLock)) {
        // IMMEDIATE takes SQLite's write lock at the start, so a write transaction cannot read
        // first and then fail to become a writer. A plain BEGIN takes no lock yet; the reader's
        // snapshot is fixed by its first query.
        _connection->Run(_writerLock.owns_lock() ? "BEGIN IMMEDIATE" : "BEGIN");
    }

    ~SqliteTransaction() override {
        // Anything not committed is undone, which is also how a finished read ends. Errors are
        // logged and not thrown, since an exception leaving a destructor would end the process.
        if (!_done) {
            try {
                _connection->Run("ROLLBACK");
            } catch (const std::exception& error) {
                LogLine("rollback_failed", LogLine::Level::Error).Add("reason", error.what()).Write();
            }
        }
        // A reader goes back to the pool only after its transaction has ended. The writer
        // connection stays with the store, and its mutex is released when the members are
        // destroyed, after the rollback above.
        if (!_writerLock.owns_lock()) _store.ReleaseReader(std::move(_connection));
    }

    std::optional<Account> GetAccount(const std::string& userId) override {
        auto s = _connection->Prepare(
            "SELECT user_id, public_key, gem, food, next_box_time FROM accounts WHERE user_id = ?1");
        s.Bind(1, userId);
        if (!s.Step()) return std::nullopt;
        Account account;
        account.userId = s.Text(0);
        account.publicKey = s.Text(1);
        account.gem = FromColumn(s.Int(2));
        account.food = FromColumn(s.Int(3));
        account.nextBoxTime = s.Int(4);
        return account;
    }

    // One statement serves new and existing accounts: on a known user_id the same parameters
    // overwrite every other column, so the caller must pass a complete account.
    void PutAccount(const Account& account) override {
        auto s = _connection->Prepare(
            "INSERT INTO accounts (user_id, public_key, gem, food, next_box_time) VALUES (?1, ?2, ?3, ?4, "
            "?5) "
            "ON CONFLICT(user_id) DO UPDATE SET public_key = ?2, gem = ?3, food = ?4, next_box_time = ?5");
        s.Bind(1, account.userId).Bind(2, account.publicKey).Bind(3, ToColumn(account.gem));
        s.Bind(4, ToColumn(account.food)).Bind(5, account.nextBoxTime);
        s.Run();
    }

    // Removes the account together with the cats, offers and mail it owns. Its used_purchases rows
    // stay, so a purchase it redeemed still counts as used. Mail owned by other players that names
    // this user is left as well.
    void DeleteAccount(const std::string& userId) override {
        for (const char* sql :
             {"DELETE FROM cats WHERE owner = ?1", "DELETE FROM offers WHERE owner = ?1",
              "DELETE FROM received_mail WHERE owner = ?1", "DELETE FROM sent_mail WHERE owner = ?1",
              "DELETE FROM accounts WHERE user_id = ?1"}) {
            auto s = _connection->Prepare(sql);
            s.Bind(1, userId);
            s.Run();
        }
    }

    std::optional<Cat> GetCat(int32_t serial) override {
        auto s = _connection->Prepare(SELECT_CATS "WHERE serial = ?1");
        s.Bind(1, serial);
        if (!s.Step()) return std::nullopt;
        return ReadCat(s);
    }

    // Replaces the whole row with the same serial, so a change to one field has to start from a
    // cat read in full.
    void PutCat(const Cat& cat) override {
        auto s = _connection->Prepare(
            "INSERT OR REPLACE INTO cats (serial, owner, generation, genes, satiety, last_feed_time, "
            "cooltime_index, "
            "breed_wait_end, growth_end, father, mother, in_pet_shop, sold) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
        s.Bind(1, cat.serial)
            .Bind(2, cat.owner)
            .Bind(3, cat.generation)
            .Bind(4, cat.genes)
            .Bind(5, cat.satiety);
        s.Bind(6, cat.lastFeedTime)
            .Bind(7, cat.cooltimeIndex)
            .Bind(8, cat.breedWaitEnd)
            .Bind(9, cat.growthEnd);
        s.Bind(10, cat.father)
            .Bind(11, cat.mother)
            .Bind(12, cat.inPetShop ? 1 : 0)
            .Bind(13, cat.sold ? 1 : 0);
        s.Run();
    }

    std::vector<Cat> CatsOfOwner(const std::string& owner) override {
        auto s = _connection->Prepare(SELECT_CATS "WHERE owner = ?1 ORDER BY serial");
        s.Bind(1, owner);
        return ReadRows(s, ReadCat);
    }

    // One parameter is compared with both parent columns, each of which has its own index. Since 0
    // stands for no parent, asking for serial 0 would return the cats without parents.
    std::vector<Cat> ChildrenOf(int32_t serial) override {
        auto s = _connection->Prepare(SELECT_CATS "WHERE father = ?1 OR mother = ?1 ORDER BY serial");
        s.Bind(1, serial);
        return ReadRows(s, ReadCat);
    }

    // The key is the kind and the serial together, so the table can hold one pet shop offer and
    // one breeding offer for the same cat.
    std::optional<Offer> GetOffer(OfferKind kind, int32_t serial) override {
        auto s = _connection->Prepare(SELECT_OFFERS "WHERE kind = ?1 AND serial = ?2");
        s.Bind(1, static_cast<int64_t>(kind)).Bind(2, serial);
        if (!s.Step()) return std::nullopt;
        return ReadOffer(s);
    }

    // A second offer of the same kind for the same cat replaces the first, including its owner,
    // price and expiry.
    void PutOffer(const Offer& offer) override {
        auto s = _connection->Prepare(
            "INSERT OR REPLACE INTO offers (kind, serial, owner, price, expires) VALUES (?1, ?2, ?3, ?4, "
            "?5)");
        s.Bind(1, static_cast<int64_t>(offer.kind)).Bind(2, offer.serial).Bind(3, offer.owner);
        s.Bind(4, ToColumn(offer.price)).Bind(5, offer.expires);
        s.Run();
    }

    void DeleteOffer(OfferKind kind, int32_t serial) override {
        auto s = _connection->Prepare("DELETE FROM offers WHERE kind = ?1 AND serial = ?2");
        s.Bind(1, static_cast<int64_t>(kind)).Bind(2, serial);
        s.Run();
    }

    // The expiry is not looked at, so offers past their time are returned until they are deleted.
    std::vector<Offer> Offers(OfferKind kind) override {
        auto s = _connection->Prepare(SELECT_OFFERS "WHERE kind = ?1 ORDER BY serial");
        s.Bind(1, static_cast<int64_t>(kind));
        return ReadRows(s, ReadOffer);
    }

    // The index on owner, kind and serial covers both conditions and already gives the rows in the
    // requested order.
    std::vector<Offer> OffersOfOwner(OfferKind kind, const std::string& owner) override {
        auto s = _connection->Prepare(SELECT_OFFERS "WHERE kind = ?1 AND owner = ?2 ORDER BY serial");
        s.Bind(1, static_cast<int64_t>(kind)).Bind(2, owner);
        return ReadRows(s, ReadOffer);
    }

    // Looked up by number alone, so a caller that cares whose mail it is must compare the owner
    // field.
    std::optional<ReceivedMail> GetReceivedMail(int32_t index) override {
        auto s = _connection->Prepare(SELECT_RECEIVED_MAIL "WHERE idx = ?1");
        s.Bind(1, index);
        if (!s.Step()) return std::nullopt;
        return ReadReceivedMail(s);
    }

    void PutReceivedMail(const ReceivedMail& mail) override {
        auto s = _connection->Prepare(
            "INSERT OR REPLACE INTO received_mail (idx, owner, type, target_user_id, time, gem, cat_info) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        s.Bind(1, mail.index).Bind(2, mail.owner).Bind(3, mail.type).Bind(4, mail.targetUserId);
        s.Bind(5, mail.time).Bind(6, ToColumn(mail.gem)).Bind(7, mail.catInfo);
        s.Run();
    }

    void DeleteReceivedMail(int32_t index) override {
        auto s = _connection->Prepare("DELETE FROM received_mail WHERE idx = ?1");
        s.Bind(1, index);
        s.Run();
    }

    std::vector<ReceivedMail> ReceivedMailOf(const std::string& owner) override {
        auto s = _connection->Prepare(SELECT_RECEIVED_MAIL "WHERE owner = ?1 ORDER BY idx");
        s.Bind(1, owner);
        return ReadRows(s, ReadReceivedMail);
    }

    std::optional<SentMail> GetSentMail(int32_t index) override {
        auto s = _connection->Prepare(SELECT_SENT_MAIL "WHERE idx = ?1");
        s.Bind(1, index);
        if (!s.Step()) return std::nullopt;
        return ReadSentMail(s);
    }

    void PutSentMail(const SentMail& mail) override {
        auto s = _connection->Prepare(
            "INSERT OR REPLACE INTO sent_mail (idx, owner, target_user_id, time) VALUES (?1, ?2, ?3, ?4)");
        s.Bind(1, mail.index).Bind(2, mail.owner).Bind(3, mail.targetUserId).Bind(4, mail.time);
        s.Run();
    }

    void DeleteSentMail(int32_t index) override {
        auto s = _connection->Prepare("DELETE FROM sent_mail WHERE idx = ?1");
        s.Bind(1, index);
        s.Run();
    }

    std::vector<SentMail> SentMailOf(const std::string& owner) override {
        auto s = _connection->Prepare(SELECT_SENT_MAIL "WHERE owner = ?1 ORDER BY idx");
        s.Bind(1, owner);
        return ReadRows(s, ReadSentMail);
    }

    // The first call for a name returns 1, the next one 2, and so on. It writes, so it needs a
    // write transaction, and a rollback gives the number back to be used again.
    int64_t NextSequence(const std::string& name) override {
        {
            // The inner block ends this statement before the value is read back.
            auto s = _connection->Prepare(
                "INSERT INTO sequences (name, value) VALUES (?1, 1) ON CONFLICT(name) DO UPDATE SET value = "
                "value + 1");
            s.Bind(1, name);
            s.Run();
        }
        auto s = _connection->Prepare("SELECT value FROM sequences WHERE name = ?1");
        s.Bind(1, name);
        if (!s.Step()) throw std::runtime_error("sequence vanished");
        return s.Int(0);
    }

    // A kind that was never recorded has no row and counts as 0 issued.
    int32_t PurebredIssued(int32_t kind) override {
        auto s = _connection->Prepare("SELECT issued FROM purebred_issued WHERE kind = ?1");
        s.Bind(1, kind);
        return s.Step() ? static_cast<int32_t>(s.Int(0)) : 0;
    }

    // Stores the total as given and adds nothing to it, so the caller works out the new count.
    void SetPurebredIssued(int32_t kind, int32_t count) override {
        auto s =
            _connection->Prepare("INSERT OR REPLACE INTO purebred_issued (kind, issued) VALUES (?1, ?2)");
        s.Bind(1, kind).Bind(2, count);
        s.Run();
    }

    bool IsPurchaseUsed(const std::string& transactionId) override {
        auto s = _connection->Prepare("SELECT 1 FROM used_purchases WHERE transaction_id = ?1");
        s.Bind(1, transactionId);
        return s.Step();
    }

    // A plain INSERT on purpose of the key: marking the same transaction id twice breaks the
    // primary key and throws, where OR REPLACE would hand the purchase to the second user.
    void MarkPurchaseUsed(const std::string& transactionId, const std::string& userId) override {
        auto s = _connection->Prepare("INSERT INTO used_purchases (transaction_id, user_id) VALUES (?1, ?2)");
        s.Bind(1, transactionId).Bind(2, userId);
        s.Run();
    }

    // The mark is read inside this transaction while the entries come from the journal file. After
    // DeleteJournalUpTo in the same transaction, the entries it covered are therefore no longer
    // returned.
    std::vector<JournalEntry> PendingJournal(size_t limit) override {
        return _store.JournalAfter(ConsumedSeq(), limit);
    }

    void DeleteJournalUpTo(int64_t seq) override {
        // Deletes nothing itself; it moves the mark that decides what counts as pending. The max
        // keeps the mark from going back: with 40 stored, a call with 35 leaves 40.
        auto s = _connection->Prepare("UPDATE journal_consumed SET seq = max(seq, ?1) WHERE id = 1");
        s.Bind(1, seq);
        s.Run();
        _consumedChanged = true;
    }

    // An empty string means that there is no block yet.
    std::string NewestBlockHash() override {
        auto s = _connection->Prepare("SELECT hash FROM blocks ORDER BY idx DESC LIMIT 1");
        return s.Step() ? s.Text(0) : std::string();
    }

    // A repeated index or hash breaks a uniqueness rule and throws, so a stored block is never
    // overwritten.
    void AppendBlock(const BlockRow& block) override {
        auto s = _connection->Prepare("INSERT INTO blocks (idx, hash, info) VALUES (?1, ?2, ?3)");
        s.Bind(1, block.index).Bind(2, block.hash).Bind(3, block.info);
        s.Run();
    }

    std::optional<std::string> BlockInfo(int64_t index) override {
        auto s = _connection->Prepare("SELECT info FROM blocks WHERE idx = ?1");
        s.Bind(1, index);
        if (!s.Step()) return std::nullopt;
        return s.Text(0);
    }

    void Savepoint() override { _connection->Run("SAVEPOINT operation"); }
    void ReleaseSavepoint() override { _connection->Run("RELEASE SAVEPOINT operation"); }
    // ROLLBACK TO undoes the changes but leaves the savepoint open. The release then removes it,
    // so savepoints do not pile up when many operations fail in one transaction.
    void RollbackToSavepoint() override {
        _connection->Run("ROLLBACK TO SAVEPOINT operation");
        _connection->Run("RELEASE SAVEPOINT operation");
    }

    void Commit() override {
        // Read again from the table instead of being remembered, because a rollback to a savepoint
        // may have undone the move while the flag stayed set. It is read before COMMIT, so it is
        // the value this transaction commits.
        const int64_t consumed = _consumedChanged ? ConsumedSeq() : 0;
        _connection->Run("COMMIT");
        // Set only once COMMIT has succeeded; if it throws, the destructor still rolls back.
        _done = true;
        // Must follow the commit. Announced earlier, entries could be deleted from the journal
        // although the block that took them was never stored.
        if (consumed > 0) _store.ForgetJournalUpTo(consumed);
    }

    int64_t ConsumedSeq() {
        auto s = _connection->Prepare("SELECT seq FROM journal_consumed WHERE id = 1");
        return s.Step() ? s.Int(0) : 0;
    }

private:
    // A plain reference, so the store has to outlive its transactions.
    SqliteStore& _store;
    std::shared_ptr<SqliteConnection> _connection;
    // Owned for a write transaction and empty for a read.
    std::unique_lock<std::mutex> _writerLock;
    bool _done = false;
    // Saves transactions that never touched the mark from querying it at commit.
    bool _consumedChanged = false;
};

SqliteStore::SqliteStore(const std::string& path) : _path(path) {
    // The order matters: the writing connections create the files and tables, OpenJournal needs
    // both of them, and the read-only journal connection cannot create a file and so comes last.
    _writer = std::make_shared<SqliteConnection>(path, true);
    _writer->Execute(kSchema);
    _journal = std::make_shared<SqliteConnection>(path + ".pending", true);
    _journal->Execute(kJournalSchema);
    OpenJournal();
    _journalReader = std::make_shared<SqliteConnection>(path + ".pending", false);
}

void SqliteStore::OpenJournal() {
    int64_t consumed = 0;
    {
        auto s = _writer->Prepare("SELECT seq FROM journal_consumed WHERE id = 1");
        if (s.Step()) consumed = s.Int(0);
    }
    // Entries an earlier version kept in the state database move over, numbers unchanged; a move
    // cut short is simply made again.
    bool moved = false;
    {
        auto s = _writer->Prepare(
            "SELECT seq, type, user_id, time, data, signature, public_key FROM journal ORDER BY seq");
        _journal->Execute("BEGIN IMMEDIATE");
        while (s.Step()) {
            // The row keeps its number, and OR IGNORE skips one that an earlier, interrupted move
            // already copied.
            auto insert = _journal->Prepare(
                "INSERT OR IGNORE INTO journal (seq, type, user_id, time, data, signature, public_key) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
            insert.Bind(1, s.Int(0))
                .Bind(2, s.Int(1))
                .Bind(3, s.Text(2))
                .Bind(4, s.Int(3))
                .Bind(5, s.Text(4));
            insert.Bind(6, s.Text(5)).Bind(7, s.Text(6));
            insert.Run();
            moved = true;
        }
        // Numbers keep rising past every entry a block took, even when the journal file was replaced.
        int64_t next = 0;
        {
            // SQLite keeps the highest number given out by an AUTOINCREMENT table here, and no row
            // exists before the first insert.
            auto seq = _journal->Prepare("SELECT seq FROM sqlite_sequence WHERE name = 'journal'");
            if (seq.Step()) next = seq.Int(0);
        }
        // With a fresh journal file and a mark of 120, next is 0, so the counter is raised to 120
        // and the next entry gets 121. Without this it would get 1, and JournalAfter, which asks
        // for numbers above 120, would never return it.
        if (next < consumed) {
            // Deleting and then inserting works whether or not the counter row exists.
            _journal->Execute("DELETE FROM sqlite_sequence WHERE name = 'journal'");
            auto raise = _journal->Prepare("INSERT INTO sqlite_sequence (name, seq) VALUES ('journal', ?1)");
            raise.Bind(1, consumed);
            raise.Run();
        }
        _journal->Execute("COMMIT");
    }
    // The old copies go only after the journal's commit, so a stop in between leaves entries in
    // both files but never in neither. The SELECT over the same table has ended with the block
    // above.
    if (moved) _writer->Execute("DELETE FROM journal");
    // Lets the first append clear out entries that were taken before the last shutdown but not yet
    // deleted.
    _forgetUpTo = consumed;
}

std::vector<JournalEntry> SqliteStore::JournalAfter(int64_t consumed, size_t limit) {
    // Its own connection: reading the journal never waits for an append's commit.
    std::lock_guard<std::mutex> lock(_journalReaderMutex);
    auto s = _journalReader->Prepare(
        "SELECT seq, type, user_id, time, data, signature, public_key FROM journal WHERE seq > ?1 ORDER BY "
        "seq "
        "LIMIT ?2");
    // The bound keeps a very large limit from turning negative in the cast, which SQLite would
    // read as no limit.
    s.Bind(1, consumed).Bind(2, static_cast<int64_t>(std::min<size_t>(limit, INT64_MAX)));
    std::vector<JournalEntry> entries;
    while (s.Step()) {
        JournalEntry entry;
        entry.seq = s.Int(0);
        entry.type = static_cast<int32_t>(s.Int(1));
        entry.userId = s.Text(2);
        entry.time = s.Int(3);
        entry.data = s.Text(4);
        entry.signature = s.Text(5);
        entry.publicKey = s.Text(6);
        entries.push_back(std::move(entry));
    }
    return entries;
}

void SqliteStore::ForgetJournalUpTo(int64_t seq) {
    // Removed with the next append's commit: a block commit never waits for the journal file.
    int64_t known = _forgetUpTo.load();
    // Raises the shared mark without a lock. A failed exchange reloads known, so the loop ends
    // once the mark is at least seq: with 50 stored, a call with 40 changes nothing.
    while (known < seq && !_forgetUpTo.compare_exchange_weak(known, seq)) {
    }
}

SqliteStore::~SqliteStore() = default;

// Waits until the previous write transaction is destroyed, not merely committed. The mutex is not
// recursive, so a thread must not start a second write, or call another method that locks the
// writer, while it still holds one.
std::unique_ptr<StoreTransaction> SqliteStore::BeginWrite() {
    std::unique_lock<std::mutex> lock(_writerMutex);
    return std::make_unique<SqliteTransaction>(*this, _writer, std::move(lock));
}

std::unique_ptr<StoreTransaction> SqliteStore::BeginRead() {
    // The empty lock is what marks the transaction as a read.
    return std::make_unique<SqliteTransaction>(*this, AcquireReader(), std::unique_lock<std::mutex>());
}

std::shared_ptr<SqliteConnection> SqliteStore::AcquireReader() {
    {
        std::lock_guard<std::mutex> lock(_readersMutex);
        if (!_idleReaders.empty()) {
            // Takes the connection returned last, along with the statements it has already
            // compiled.
            auto connection = std::move(_idleReaders.back());
            _idleReaders.pop_back();
            return connection;
        }
    }
    // Opened outside the mutex, so a slow open does not hold up other readers. The pool grows to
    // the largest number of reads that were open at once.
    return std::make_shared<SqliteConnection>(_path, false);
}

void SqliteStore::ReleaseReader(std::shared_ptr<SqliteConnection> connection) {
    std::lock_guard<std::mutex> lock(_readersMutex);
    _idleReaders.push_back(std::move(connection));
}

// Stores the whole batch in one commit, so either all entries are kept or none, and the batch
// needs only one commit's wait for the disk. The numbers come from the database, and the seq in
// the passed entries is ignored.
void SqliteStore::AppendJournal(const std::vector<const JournalEntry*>& entries) {
    std::lock_guard<std::mutex> lock(_journalMutex);
    _journal->Run("BEGIN IMMEDIATE");
    try {
        const int64_t forget = _forgetUpTo.load();
        // Skips the delete when the mark has not moved since the last successful append.
        if (forget > _forgotten) {
            auto s = _journal->Prepare("DELETE FROM journal WHERE seq <= ?1");
            s.Bind(1, forget);
            s.Run();
        }
        for (const JournalEntry* entry : entries) {
            auto s = _journal->Prepare(
                "INSERT INTO journal (type, user_id, time, data, signature, public_key) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
            s.Bind(1, entry->type).Bind(2, entry->userId).Bind(3, entry->time).Bind(4, entry->data);
            s.Bind(5, entry->signature).Bind(6, entry->publicKey);
            s.Run();
        }
        _journal->Run("COMMIT");
        // Updated only after the commit; if the append is rolled back, the delete is undone too
        // and the next call repeats it.
        _forgotten = std::max(_forgotten, forget);
    } catch (...) {
        // A failing rollback is only logged, so that the caller receives the error that stopped
        // the append.
        try {
            _journal->Run("ROLLBACK");
        } catch (const std::exception& error) {
            LogLine("journal_rollback_failed", LogLine::Level::Error).Add("reason", error.what()).Write();
        }
        throw;
    }
}

size_t SqliteStore::PendingCount() {
    int64_t consumed = 0;
    {
        // The two mutexes are taken one after the other and never together. The first makes this
        // call wait for a running write transaction, so the mark it reads is a committed one.
        std::lock_guard<std::mutex> lock(_writerMutex);
        auto s = _writer->Prepare("SELECT seq FROM journal_consumed WHERE id = 1");
        if (s.Step()) consumed = s.Int(0);
    }
    std::lock_guard<std::mutex> lock(_journalReaderMutex);
    auto s = _journalReader->Prepare("SELECT COUNT(*) FROM journal WHERE seq > ?1");
    s.Bind(1, consumed);
    return s.Step() ? static_cast<size_t>(s.Int(0)) : 0;
}

// Holds the text of every block in memory at once; ForEachBlock walks the same rows one at a time.
std::vector<BlockRow> SqliteStore::LoadBlocks() {
    std::lock_guard<std::mutex> lock(_writerMutex);
    auto s = _writer->Prepare("SELECT idx, hash, info FROM blocks ORDER BY idx");
    std::vector<BlockRow> blocks;
    while (s.Step()) blocks.push_back({s.Int(0), s.Text(1), s.Text(2)});
    return blocks;
}

// The writer mutex stays locked during the walk, so visit must not call back into methods that
// take it, such as BeginWrite or RecordAttestation.
void SqliteStore::ForEachBlock(const std::function<void(BlockRow&&)>& visit) {
    std::lock_guard<std::mutex> lock(_writerMutex);
    auto s = _writer->Prepare("SELECT idx, hash, info FROM blocks ORDER BY idx");
    while (s.Step()) visit({s.Int(0), s.Text(1), s.Text(2)});
}

// Runs outside any explicit transaction, so the row is committed by itself as soon as the
// statement finishes.
void SqliteStore::RecordAttestation(const Attestation& attestation) {
    std::lock_guard<std::mutex> lock(_writerMutex);
    auto s = _writer->Prepare(
        "INSERT INTO attestations (user_id, hash, result_hash, matches, time) VALUES (?1, ?2, ?3, ?4, ?5)");
    s.Bind(1, attestation.userId).Bind(2, attestation.hash).Bind(3, attestation.resultHash);
    s.Bind(4, attestation.matches ? 1 : 0).Bind(5, attestation.time);
    s.Run();
}

// Ordered by id, which is the order in which they were recorded.
std::vector<Attestation> SqliteStore::Attestations() {
    std::lock_guard<std::mutex> lock(_writerMutex);
    auto s =
        _writer->Prepare("SELECT user_id, hash, result_hash, matches, time FROM attestations ORDER BY id");
    std::vector<Attestation> list;
    while (s.Step()) list.push_back({s.Text(0), s.Text(1), s.Text(2), s.Int(3) != 0, s.Int(4)});
    return list;
}

std::unique_ptr<Store> OpenStore(const std::string& url) {
    constexpr std::string_view prefix = "sqlite:";
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. "sqlite:/srv/paw.db" opens "/srv/paw.db", and what follows the prefix is used as the
    // path unchanged.
    if (url.rfind(prefix, 0) == 0) return std::make_unique<SqliteStore>(url.substr(prefix.size()));
    throw std::runtime_error("unsupported database URL (only sqlite: is built in): " + url);
}

#undef SELECT_CATS
#undef SELECT_OFFERS
#undef SELECT_RECEIVED_MAIL
#undef SELECT_SENT_MAIL

}  // namespace PawmarkServer
