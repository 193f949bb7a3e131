// libFuzzer target for the rules a block applies. A signed request proves only who sent it: its data
// text is whatever that player chose to sign. Each input is a block of up to eight such requests,
// separated by NUL bytes (a data text never holds one): a request is its operation byte, its sender
// byte (its remainder by three: the first player, the second, or an id with no account; so the first
// player is 3, as 0 ends a request) and its data text. They are decided as the block maker decides them,
// against a small world of two players with cats, offers and mail, in one write transaction that is rolled
// back afterwards, so every input starts from the same state. A rule that throws, reads out of bounds or lets
// a balance wrap around is a crash here; in the server it would stop block making at that request for good.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Debug.h"
#include "server/common/Protocol.h"
#include "server/common/RequestJson.h"
#include "server/config/ServerConfig.h"
#include "server/rules/CatFactory.h"
#include "server/rules/CatRecords.h"
#include "server/rules/GameRandom.h"
#include "server/rules/OperationShape.h"
#include "server/rules/RuleBook.h"
#include "server/rules/TableEconomy.h"
#include "server/store/SqliteStore.h"
#include "tests/server/FuzzFolder.h"

namespace {

using namespace PawmarkServer;

constexpr int64_t kNow = 1'800'000'000;
const std::string kPlayers[] = {"fuzzcat1", "fuzzcat2", "nobody9"};
// Far above anything the world holds: a balance past it has wrapped below zero.
constexpr uint64_t kWrapped = uint64_t{1} << 62;

struct World {
    std::filesystem::path folder;
    ServerConfig config;
    std::unique_ptr<TableEconomy> economy;
    std::unique_ptr<SqliteStore> store;
};

void AddPlayer(RuleContext& ctx, const std::string& userId, uint64_t gem) {
    Account account;
    account.userId = userId;
    account.publicKey = "key-of-" + userId;
    account.gem = gem;
    account.food = 5;
    ctx.tx.PutAccount(account);
}

Cat AddCat(RuleContext& ctx, const std::string& owner) {
    Cat cat = CatFactory::NewBoxCat(ctx, owner);
    cat.satiety = 10;
    cat.lastFeedTime = ctx.now - 3600;
    ctx.tx.PutCat(cat);
    return cat;
}

// Two players, five cats each (serials 1-5 and 6-10): one offered in the pet shop, one on the breeding
// market, one kitten still growing, one waiting after breeding, one free; mail of each kind (indexes
// 1-3 and 5-7) and a sent mail (4 and 8).
void Populate(World& world) {
    auto tx = world.store->BeginWrite();
    GameRandom random(20261225);
    RuleContext ctx{*tx, *world.economy, random, world.config, kNow};
    for (int p = 0; p < 2; ++p) {
        const std::string& owner = kPlayers[p];
        AddPlayer(ctx, owner, p == 0 ? 5000 : 300);
        Cat offered = AddCat(ctx, owner);
        offered.inPetShop = true;
        tx->PutCat(offered);
        tx->PutOffer({OfferKind::PET_SHOP, offered.serial, owner, 120, kNow + 86400});
        const Cat breeder = AddCat(ctx, owner);
        tx->PutOffer({OfferKind::BREED, breeder.serial, owner, 60, kNow + 86400});
        Cat kitten = AddCat(ctx, owner);
        kitten.generation = 1;
        kitten.growthEnd = kNow + 600;
        kitten.father = offered.serial;
        kitten.mother = breeder.serial;
        tx->PutCat(kitten);
        Cat waiting = AddCat(ctx, owner);
        waiting.breedWaitEnd = kNow + 300;
        tx->PutCat(waiting);
        AddCat(ctx, owner);  // and one free to do anything with
        for (const auto type :
             {MessageType::PRESENT, MessageType::AUCTION_DONE, MessageType::BREED_AUCTION_DONE}) {
            ReceivedMail mail;
            mail.index = static_cast<int32_t>(tx->NextSequence("mail"));
            mail.owner = owner;
            mail.type = static_cast<int32_t>(type);
            mail.targetUserId = kPlayers[1 - p];
            mail.time = kNow - 60;
            mail.gem = type == MessageType::PRESENT ? 0 : 90;
            if (type != MessageType::PRESENT) mail.catInfo = CatRecords::OwnCat(*tx, waiting).ToJson();
            tx->PutReceivedMail(mail);
        }
        SentMail sent;
        sent.index = static_cast<int32_t>(tx->NextSequence("mail"));
        sent.owner = owner;
        sent.targetUserId = kPlayers[1 - p];
        sent.time = kNow - 30;
        tx->PutSentMail(sent);
    }
    tx->Commit();
}

World& TheWorld() {
    static World* world = [] {
        auto* made = new World;
        made->folder = PawmarkServerTest::FuzzFolder("rulebook-fuzz");
        made->config.growthSeconds = 3600;
        made->economy = std::make_unique<TableEconomy>(PAWMARK_FUZZ_RESOURCES);
        made->store = std::make_unique<SqliteStore>((made->folder / "ledger.db").string());
        Populate(*made);
        Engine::Debug::SetQuiet(true);
        return made;
    }();
    return *world;
}

void CheckBalances(StoreTransaction& tx) {
    for (const auto& userId : kPlayers) {
        if (const auto account = tx.GetAccount(userId)) {
            if (account->gem >= kWrapped || account->food >= kWrapped) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    World& world = TheWorld();
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    auto tx = world.store->BeginWrite();
    GameRandom random(size);
    RuleContext ctx{*tx, *world.economy, random, world.config, kNow};
    size_t start = 0;
    for (int request = 0; request < 8 && start + 2 <= input.size(); ++request) {
        const size_t end = std::min(input.find('\0', start), input.size());
        if (end < start + 2) {
            start = end + 1;
            continue;
        }
        PendingOperation op;
        op.type = static_cast<NetworkProtocolType>(static_cast<uint8_t>(input[start]) % 22);
        op.userId = kPlayers[static_cast<uint8_t>(input[start + 1]) % 3];
        const std::string data(input.substr(start + 2, end - start - 2));
        start = end + 1;
        // What the block maker checks before a rule sees the request.
        const auto parsed = RequestJson::Parse(data);
        if (!parsed || !OperationShape::Matches(op.type, *parsed) || !IsLedgerOperation(op.type)) continue;
        if (op.type == NetworkProtocolType::CREATE_ACCOUNT) {
            op.publicKey = "new-key";
        } else if (!tx->GetAccount(op.userId)) {
            continue;
        }
        op.data = *parsed;
        auto addData = Engine::JsonValue::MakeObject();
        tx->Savepoint();
        const NetworkErrorCode code = RuleBook::Decide(ctx, op, addData);
        if (code == NO_ERROR_CODE) {
            tx->ReleaseSavepoint();
        } else {
            tx->RollbackToSavepoint();
        }
        // What a block publishes of the result must stay a readable text.
        if (!Engine::JsonValue::Parse(addData.ToJson())) std::abort();
        CheckBalances(*tx);
    }
    return 0;  // the transaction is dropped uncommitted: the next input meets the same world
}
