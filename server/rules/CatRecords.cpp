/*
 * Builds the JSON cat records sent to the client, adding the members in wire order. Own and market
 * records share their opening members, and all three kinds share the closing family lists, while
 * the middle differs by reader. The cat itself comes from the caller; the transaction serves just
 * to look up its children.
 */
#include "server/rules/CatRecords.h"

#include "server/common/DateText.h"
#include "server/store/Store.h"

namespace PawmarkServer {
namespace {

// A stored 0 means there is no such time, and it becomes an empty text instead of a date.
std::string OptionalDate(int64_t time) {
    return time == 0 ? std::string() : FormatDateText(time);
}

// The members that open the own and market records, in their wire order.
Engine::JsonValue StartRecord(const Cat& cat) {
    auto record = Engine::JsonValue::MakeObject();
    record.Set("cat_serial_index", cat.serial);
    record.Set("generation", cat.generation);
    record.Set("genes", cat.genes);
    record.Set("owner_user_id", cat.owner);
    record.Set("last_feed_time", FormatDateText(cat.lastFeedTime));
    return record;
}

// The members that close every record.
void AddFamily(Engine::JsonValue& record, StoreTransaction& tx, const Cat& cat) {
    record.Set("parents", CatRecords::Parents(cat));
    record.Set("children", CatRecords::Children(tx, cat.serial));
}

}  // namespace

Engine::JsonValue CatRecords::Parents(const Cat& cat) {
    auto parents = Engine::JsonValue::MakeArray();
    // A serial of 0 means no parent and is left out, so father 12 with mother 0 gives [12], and a
    // cat without parents gives an empty list.
    if (cat.father != 0) parents.Add(cat.father);
    if (cat.mother != 0) parents.Add(cat.mother);
    return parents;
}

Engine::JsonValue CatRecords::Children(StoreTransaction& tx, int32_t serial) {
    auto children = Engine::JsonValue::MakeArray();
    for (const auto& child : tx.ChildrenOf(serial)) children.Add(child.serial);
    return children;
}

Engine::JsonValue CatRecords::OwnCat(StoreTransaction& tx, const Cat& cat) {
    auto record = StartRecord(cat);
    // The satiety as it stood at last_feed_time; the loss since then is not taken off here.
    record.Set("satiety", cat.satiety);
    record.Set("cooltime_index", cat.cooltimeIndex);
    record.Set("next_available_breed_time", OptionalDate(cat.breedWaitEnd));
    record.Set("growth_done_time", OptionalDate(cat.growthEnd));
    AddFamily(record, tx, cat);
    return record;
}

Engine::JsonValue CatRecords::MarketCat(StoreTransaction& tx, const Cat& cat, const Offer& offer,
                                        bool withSatiety) {
    auto record = StartRecord(cat);
    if (withSatiety) record.Set("satiety", cat.satiety);
    record.Set("cooltime_index", cat.cooltimeIndex);
    record.Set("price", offer.price);
    record.Set("expired_date", FormatDateText(offer.expires));
    AddFamily(record, tx, cat);
    return record;
}

// Built without StartRecord, because its members come in another order and leave out the owner and
// the feed time.
Engine::JsonValue CatRecords::MailCat(StoreTransaction& tx, const Cat& cat) {
    auto record = Engine::JsonValue::MakeObject();
    record.Set("cat_serial_index", cat.serial);
    record.Set("generation", cat.generation);
    record.Set("cooltime_index", cat.cooltimeIndex);
    record.Set("genes", cat.genes);
    AddFamily(record, tx, cat);
    return record;
}

}  // namespace PawmarkServer
