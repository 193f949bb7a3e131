// libFuzzer target for a game request as the server takes it after HTTP: the body of any path, from
// anybody, or the data text of a player who signs whatever they like. The first byte picks the path,
// the second how the rest is sent: as the whole body (anybody), or as the "data" text of a request the
// first player signs (1), with fresh "nonce" and "time" members put in front of its members (2). Signed
// requests that change the ledger are written to the journal and a block is made of them at once, so
// the rules meet them too and the world changes from input to input, as a server's does. A request
// must get a reply with a status and an "error_code" on failure; a crash, a hang or a reply of
// another shape stops the run.
#include <sodium.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Debug.h"
#include "engine/base/JsonValue.h"
#include "server/common/DateText.h"
#include "server/common/Protocol.h"
#include "server/config/ServerConfig.h"
#include "server/crypto/Signing.h"
#include "server/ledger/Ledger.h"
#include "server/reads/DirectReads.h"
#include "server/rules/TableEconomy.h"
#include "server/store/SqliteStore.h"
#include "server/transport/GameService.h"
#include "tests/server/FuzzFolder.h"

namespace {

using namespace PawmarkServer;

const std::string kPlayer = "fuzzcat1";

struct World {
    std::filesystem::path folder;
    ServerConfig config;
    std::unique_ptr<TableEconomy> economy;
    std::unique_ptr<SqliteStore> store;
    std::unique_ptr<Ledger> ledger;
    std::unique_ptr<DirectReads> reads;
    std::unique_ptr<GameService> service;
    Signing::KeyPair keys;
};

// The service's reply, waited for: a signed request is answered from the journal's thread.
GameService::Reply Ask(World& world, NetworkProtocolType operation, const std::string& body) {
    std::mutex mutex;
    std::condition_variable answered;
    std::optional<GameService::Reply> reply;
    world.service->Handle(operation, body, [&](GameService::Reply given) {
        std::lock_guard lock(mutex);
        reply = std::move(given);
        answered.notify_one();
    });
    std::unique_lock lock(mutex);
    if (!answered.wait_for(lock, std::chrono::seconds(10), [&] { return reply.has_value(); })) std::abort();
    return std::move(*reply);
}

std::string Signed(const World& world, const std::string& data, bool withPublicKey) {
    auto body = Engine::JsonValue::MakeObject();
    body.Set(std::string(NetworkConstants::JSON_KEY_USERID), kPlayer);
    body.Set(std::string(NetworkConstants::JSON_KEY_VERSION), "1.0.0");
    body.Set(std::string(NetworkConstants::JSON_KEY_DATA), data);
    body.Set(std::string(NetworkConstants::JSON_KEY_SIGNATURE), Signing::Sign(world.keys.privateKey, data));
    if (withPublicKey) body.Set(std::string(NetworkConstants::JSON_KEY_PUBLICKEY), world.keys.publicKey);
    return body.ToJson();
}

std::string FreshMembers() {
    unsigned char nonce[16];
    randombytes_buf(nonce, sizeof nonce);
    char text[sodium_base64_ENCODED_LEN(16, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(text, sizeof text, nonce, sizeof nonce, sodium_base64_VARIANT_ORIGINAL);
    return "\"nonce\":\"" + std::string(text) + "\",\"time\":\"" + FormatDateText(NowSeconds()) + "\"";
}

World& TheWorld() {
    static World* world = [] {
        if (sodium_init() < 0) std::abort();
        auto* made = new World;
        made->folder = PawmarkServerTest::FuzzFolder("service-fuzz");
        made->config.startGem = 1000;
        // Few block texts in memory, so that heartbeats and hash orders read older blocks back too.
        made->config.chainMemoryBytes = 4096;
        made->config.hashCheckProbability = 0.5;
        made->economy = std::make_unique<TableEconomy>(PAWMARK_FUZZ_RESOURCES);
        made->store = std::make_unique<SqliteStore>((made->folder / "ledger.db").string());
        made->ledger = std::make_unique<Ledger>(*made->store, *made->economy, made->config);
        made->reads = std::make_unique<DirectReads>(*made->store, *made->ledger);
        made->ledger->SetBlockStateReader([reads = made->reads.get()](StoreTransaction& tx) {
            auto texts = std::make_shared<DirectReads::MarketTexts>(DirectReads::MakeMarketTexts(tx));
            return std::function<void()>([reads, texts] { reads->PublishMarketTexts(std::move(*texts)); });
        });
        made->ledger->Open();
        made->reads->RefreshMarketTexts();
        made->service =
            std::make_unique<GameService>(*made->store, *made->ledger, *made->reads, made->config);
        Engine::Debug::SetQuiet(true);
        // The first player, signed up as the client does, with a box opened into a cat.
        made->keys = Signing::GenerateKeyPair();
        const auto created = Ask(*made, NetworkProtocolType::CREATE_ACCOUNT,
                                 Signed(*made, "{\"user_id\":\"" + kPlayer + "\"}", true));
        if (created.status != 200) std::abort();
        made->ledger->MakeBlock();
        Ask(*made, NetworkProtocolType::PETSHOP_BUY_BOX,
            Signed(*made, "{" + FreshMembers() + ",\"default_check_data\":\"/cat_box_open\"}", false));
        made->ledger->MakeBlock();
        return made;
    }();
    return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < 2) return 0;
    World& world = TheWorld();
    const auto operation = static_cast<NetworkProtocolType>(bytes[0] % 28);
    const std::string rest(reinterpret_cast<const char*>(bytes) + 2, size - 2);
    std::string body;
    switch (bytes[1] % 3) {
        case 0:
            body = rest;
            break;
        case 1:
            body = Signed(world, rest, operation == NetworkProtocolType::CREATE_ACCOUNT);
            break;
        default:
            body = Signed(world, "{" + FreshMembers() + (rest.empty() || rest[0] == '}' ? "" : ",") + rest,
                          false);
            break;
    }
    const GameService::Reply reply = Ask(world, operation, body);
    if (reply.status != 200) {
        const auto parsed = Engine::JsonValue::Parse(reply.body);
        if (!parsed || !parsed->IsObject() || !(*parsed)["error_code"].IsInt()) std::abort();
    } else if (!reply.sharedBody && !Engine::JsonValue::Parse(reply.body)) {
        std::abort();
    }
    // What was written to the journal meets the rules now, as it would within a block interval.
    while (world.ledger->MakeBlock()) {
    }
    return 0;
}
