/*
 * Builds the JSON replies for login, mail, pedigree and near relations straight from the store,
 * each from a single read transaction. The two market lists are rendered ahead instead:
 * MakeMarketTexts writes both from one transaction, PublishMarketTexts swaps them in under the
 * mutex, and the two list getters hand out the shared text until the next publish.
 * RefreshMarketTexts does both steps with a transaction of its own.
 */
#include "server/reads/DirectReads.h"

#include <chrono>
#include <mutex>

#include "server/common/DateText.h"
#include "server/ledger/Ledger.h"
#include "server/rules/CatRecords.h"
#include "server/rules/Relations.h"
#include "server/store/Store.h"

namespace PawmarkServer {
namespace {

// Login and MailList share this part. Both lists are always set, so a user without mail gets two
// empty arrays.
Engine::JsonValue MessageInfo(StoreTransaction& tx, const std::string& userId) {
    auto received = Engine::JsonValue::MakeArray();
    for (const auto& mail : tx.ReceivedMailOf(userId)) {
        auto item = Engine::JsonValue::MakeObject();
        item.Set("message_index", mail.index);
        item.Set("time", FormatDateText(mail.time));
        item.Set("type", mail.type);
        item.Set("target_user_id", mail.targetUserId);
        item.Set("gem", mail.gem);
        // The cat is stored as JSON text and parsed here, so it is nested as a value and not as a
        // quoted string. When the text is empty or does not parse, the key is left out and the
        // mail is still listed.
        if (!mail.catInfo.empty()) {
            if (auto cat = Engine::JsonValue::Parse(mail.catInfo)) item.Set("cat_info", std::move(*cat));
        }
        received.Add(std::move(item));
    }
    auto sent = Engine::JsonValue::MakeArray();
    for (const auto& mail : tx.SentMailOf(userId)) {
        auto item = Engine::JsonValue::MakeObject();
        item.Set("message_index", mail.index);
        item.Set("time", FormatDateText(mail.time));
        item.Set("target_user_id", mail.targetUserId);
        sent.Add(std::move(item));
    }
    auto info = Engine::JsonValue::MakeObject();
    info.Set("receive_message_list", std::move(received));
    info.Set("send_message_list", std::move(sent));
    return info;
}

std::shared_ptr<const std::string> MarketListText(StoreTransaction& tx, OfferKind kind) {
    auto list = Engine::JsonValue::MakeArray();
    for (const auto& offer : tx.Offers(kind)) {
        // An offer whose cat is not found is left out of the list.
        if (const auto cat = tx.GetCat(offer.serial)) {
            list.Add(CatRecords::MarketCat(tx, *cat, offer, kind == OfferKind::PET_SHOP));
        }
    }
    auto catInfo = Engine::JsonValue::MakeObject();
    catInfo.Set("cat_list", std::move(list));
    auto result = Engine::JsonValue::MakeObject();
    result.Set("cat_info", std::move(catInfo));
    auto reply = Engine::JsonValue::MakeObject();
    reply.Set("result", std::move(result));
    // The reply is serialised once into a constant string, so many requests can share it without
    // building or copying it again.
    return std::make_shared<const std::string>(reply.ToJson());
}

}  // namespace

// Takes the newest block hash first, then waits up to one second for the chain to have it; the
// wait's outcome is not checked, so the reply is made either way. The cats, offers and mail that
// follow come from the same transaction as the hash.
Engine::JsonValue DirectReads::Login(const std::string& userId) {
    // The hash is the first read of the transaction, so it names exactly the block whose state the
    // rest reads, and no block commit waits for a login.
    auto tx = _store.BeginRead();
    const std::string newestHash = tx->NewestBlockHash();
    // A heartbeat must find that hash: wait the moment between the block's commit and its arrival in
    // the chain.
    _ledger.GetChain().WaitFor(newestHash, std::chrono::seconds(1));
    auto reply = Engine::JsonValue::MakeObject();
    reply.Set("last_block_hash", newestHash);
    reply.Set("date", FormatDateText(NowSeconds()));
    const auto account = tx->GetAccount(userId);
    // An unknown user still gets the hash and the date; the missing "result" is what tells the
    // caller there is no account.
    if (!account) return reply;

    auto cats = Engine::JsonValue::MakeArray();
    for (const auto& cat : tx->CatsOfOwner(userId)) {
        // A cat in the pet shop is still stored under its owner but is left out of the owner's
        // list.
        if (!cat.inPetShop) cats.Add(CatRecords::OwnCat(*tx, cat));
    }
    auto breedOffers = Engine::JsonValue::MakeObject();
    for (const auto& offer : tx->OffersOfOwner(OfferKind::BREED, userId)) {
        auto item = Engine::JsonValue::MakeObject();
        item.Set("expired_date", FormatDateText(offer.expires));
        item.Set("price", offer.price);
        // JSON keys are text, so the offer for serial 42 is stored under "42".
        breedOffers.Set(std::to_string(offer.serial), std::move(item));
    }
    auto catInfo = Engine::JsonValue::MakeObject();
    catInfo.Set("cat_list", std::move(cats));
    catInfo.Set("breed_auction_cat_list", std::move(breedOffers));

    auto result = Engine::JsonValue::MakeObject();
    result.Set("user_id", account->userId);
    result.Set("gem", account->gem);
    result.Set("food_count", account->food);
    result.Set("next_cat_box_date", FormatDateText(account->nextBoxTime));
    result.Set("cat_info", std::move(catInfo));
    result.Set("message_info", MessageInfo(*tx, userId));
    reply.Set("result", std::move(result));
    return reply;
}

DirectReads::MarketTexts DirectReads::MakeMarketTexts(StoreTransaction& tx) {
    // Both lists are read through the same transaction, so they are published as a matching pair.
    return {MarketListText(tx, OfferKind::PET_SHOP), MarketListText(tx, OfferKind::BREED)};
}

// The texts arrive already rendered and are only moved in under the lock, so readers never wait
// for rendering.
void DirectReads::PublishMarketTexts(MarketTexts texts) {
    std::lock_guard lock(_textsMutex);
    _texts = std::move(texts);
}

void DirectReads::RefreshMarketTexts() {
    auto tx = _store.BeginRead();
    PublishMarketTexts(MakeMarketTexts(*tx));
}

// Copies only the shared pointer under the lock. The caller's text stays alive and unchanged even
// if a new one is published while it is being sent.
std::shared_ptr<const std::string> DirectReads::PetShopListText() {
    std::lock_guard lock(_textsMutex);
    return _texts.petShop;
}

std::shared_ptr<const std::string> DirectReads::BreedListText() {
    std::lock_guard lock(_textsMutex);
    return _texts.breed;
}

Engine::JsonValue DirectReads::MailList(const std::string& userId) {
    auto tx = _store.BeginRead();
    auto result = Engine::JsonValue::MakeObject();
    result.Set("message_info", MessageInfo(*tx, userId));
    auto reply = Engine::JsonValue::MakeObject();
    reply.Set("result", std::move(result));
    return reply;
}

// Returns no value for an unknown serial. For cat 7 with father 3, no mother and child 9, the
// cat's own genes go into cat_info while add_cat_genes_info holds those of "3" and "9".
std::optional<Engine::JsonValue> DirectReads::Pedigree(int32_t serial) {
    auto tx = _store.BeginRead();
    const auto cat = tx->GetCat(serial);
    if (!cat) return std::nullopt;
    auto catInfo = Engine::JsonValue::MakeObject();
    catInfo.Set("cat_serial_index", cat->serial);
    catInfo.Set("generation", cat->generation);
    catInfo.Set("genes", cat->genes);
    catInfo.Set("parents", CatRecords::Parents(*cat));
    auto genes = Engine::JsonValue::MakeObject();
    auto kittens = Engine::JsonValue::MakeObject();
    for (const int32_t parent : {cat->father, cat->mother}) {
        // A parent serial of 0 means there is none; a parent that is not found is skipped in the
        // same way.
        if (parent == 0) continue;
        if (const auto parentCat = tx->GetCat(parent)) genes.Set(std::to_string(parent), parentCat->genes);
    }
    auto children = Engine::JsonValue::MakeArray();
    for (const auto& child : tx->ChildrenOf(serial)) {
        children.Add(child.serial);
        genes.Set(std::to_string(child.serial), child.genes);
        // Only children with a nonzero growthEnd are entered in kitten_info, while every child is
        // in the children list.
        if (child.growthEnd != 0) kittens.Set(std::to_string(child.serial), "");
    }
    catInfo.Set("children", std::move(children));
    auto result = Engine::JsonValue::MakeObject();
    result.Set("cat_info", std::move(catInfo));
    result.Set("add_cat_genes_info", std::move(genes));
    result.Set("kitten_info", std::move(kittens));
    auto reply = Engine::JsonValue::MakeObject();
    reply.Set("result", std::move(result));
    return reply;
}

Engine::JsonValue DirectReads::NearRelations(int32_t serial) {
    auto tx = _store.BeginRead();
    auto list = Engine::JsonValue::MakeArray();
    if (const auto cat = tx->GetCat(serial)) {
        // The namespace is spelled out because this method has the same name and would hide the
        // free function.
        for (const int32_t kin : PawmarkServer::NearRelations(*tx, *cat)) list.Add(kin);
    } else {
        // An unknown serial is answered with a list holding just that serial, not with an empty
        // list or an error.
        list.Add(serial);
    }
    auto reply = Engine::JsonValue::MakeObject();
    reply.Set("near_relation_cat_serial_index_list", std::move(list));
    return reply;
}

}  // namespace PawmarkServer
