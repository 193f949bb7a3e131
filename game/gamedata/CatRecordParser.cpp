/*
 * Copies server cat records from JSON into the player state. The small helpers read members with a
 * default, so a missing one does not stop a record. The record parsers share one order: the basic
 * data first, then genes, times and relatives, with the later calls naming the cat by the same
 * serial or mail index. The two list parsers instead take serials from member names and skip a
 * name that is not a number. Results live in PlayerState; nothing is kept here between calls.
 */
#include "game/gamedata/CatRecordParser.h"

#include "engine/base/Debug.h"
#include "game/gamedata/CatGenes.h"
#include "game/helper/JsonHelper.h"
#include "game/resource/DecimalParser.h"

namespace Pawmark::GameData {

namespace {

using Engine::JsonValue;
using Helper::JsonHelper;

int32_t Int(const JsonValue& record, std::string_view name) {
    return JsonHelper::GetInt(record, name, 0);
}
std::string Text(const JsonValue& record, std::string_view name) {
    return JsonHelper::GetString(record, name, "");
}

// The text is a temporary, which works because the split pieces are copies of it and not views
// into it.
PlayerState::GeneList Genes(const JsonValue& record) {
    return CatGenes::SplitGeneText(Text(record, "genes"));
}

// Each element of the array member, read as an integer (0 when it is not one).
template <typename Add>
void ForEachSerial(const JsonValue& record, std::string_view name, Add add) {
    // An element that is not an integer is still passed on as 0 and not skipped, so the number of
    // add calls equals the number of elements.
    const JsonValue& list = record[name];
    for (const JsonValue& element : list.Elements()) add(JsonHelper::GetInt(element, 0));
}

// A member name that is a serial in decimal.
bool SerialOfName(const std::string& name, int32_t& serial) {
    if (Resource::DecimalParser::TryParseInt32(name, serial)) return true;
    Engine::Debug::Log("Cat serial is not a number: \"" + name + "\"");
    return false;
}

// The operations of one of the two pet-shop lists, which a pet-shop record fills the same way.
struct PetShopList {
    // Member pointers let one parser serve both lists. The tables below fill them by position, and
    // addParent and addChild have the same type, so swapping those two would still compile and
    // would mix up the relatives.
    bool (PlayerState::*add)(int32_t, int32_t, const std::string&, int32_t, uint64_t);
    bool (PlayerState::*setGenes)(int32_t, const PlayerState::GeneList&);
    bool (PlayerState::*setSatiety)(int32_t, const std::string&, int32_t);
    bool (PlayerState::*setRemainScheule)(int32_t, const std::string&);
    bool (PlayerState::*addParent)(int32_t, int32_t);
    bool (PlayerState::*addChild)(int32_t, int32_t);
};

const PetShopList kPetShopMyCats{
    &PlayerState::SetPetShopMyCat,        &PlayerState::SetPetShopMyCatGenes,
    &PlayerState::SetPetShopMyCatSatiety, &PlayerState::SetPetShopMyCatRemainScheule,
    &PlayerState::AddPetShopMyCatParent,  &PlayerState::AddPetShopMyCatChild,
};
const PetShopList kPetShopUserCats{
    &PlayerState::SetPetShopUserCat,        &PlayerState::SetPetShopUserCatGenes,
    &PlayerState::SetPetShopUserCatSatiety, &PlayerState::SetPetShopUserCatRemainScheule,
    &PlayerState::AddPetShopUserCatParent,  &PlayerState::AddPetShopUserCatChild,
};

}  // namespace

// The serial read first is the key for each later call, so the basic data has to be set before the
// genes, feeding state, countdowns and relatives that refer to it.
int32_t CatRecordParser::ParseOwnedCat(PlayerState& state, const JsonValue& record) {
    const int32_t serial = Int(record, "cat_serial_index");
    state.SetOwnedCat(serial, Int(record, "generation"), Text(record, "owner_user_id"),
                      Int(record, "cooltime_index"));
    PlayerState::GeneList genes = Genes(record);
    if (!genes.empty()) state.SetOwnedCatGenes(serial, genes);
    // Set without a check for an empty time, unlike the two countdowns below, so the satiety is
    // passed on even when the feeding time is missing.
    state.SetOwnedCatSatiety(serial, Text(record, "last_feed_time"), Int(record, "satiety"));
    const std::string breedTime = Text(record, "next_available_breed_time");
    // An empty text means no countdown was sent, and the call is left out so that the one already
    // held stays as it is.
    if (!breedTime.empty()) state.SetOwnedCatCrossBreedWatingScheule(serial, breedTime);
    const std::string growthTime = Text(record, "growth_done_time");
    if (!growthTime.empty()) state.SetOwnedCatGrowthScheule(serial, growthTime);
    ForEachSerial(record, "parents", [&](int32_t parent) { state.AddOwnedCatParent(serial, parent); });
    ForEachSerial(record, "children", [&](int32_t child) { state.AddOwnedCatChild(serial, child); });
    return serial;
}

// The owner decides which list receives the whole record, so one table is chosen once and used for
// each call; mixing tables would spread a cat over both lists. A missing owner reads as "" and
// goes to the others' list, unless the player's name is empty too.
int32_t CatRecordParser::ParsePetShopCat(PlayerState& state, const JsonValue& record) {
    const int32_t serial = Int(record, "cat_serial_index");
    const std::string owner = Text(record, "owner_user_id");
    const int32_t gen = Int(record, "generation");
    const int32_t cooltimeIndex = Int(record, "cooltime_index");
    const uint64_t price = JsonHelper::GetULong(record, "price", 0);
    const std::string lastFeedTime = Text(record, "last_feed_time");
    const int32_t satiety = Int(record, "satiety");
    const std::string expiredDate = Text(record, "expired_date");
    PlayerState::GeneList genes = Genes(record);
    // Owner names are compared exactly: a name that differs only in letter case is another player.
    const PetShopList& list = owner == state.GetPlayerName() ? kPetShopMyCats : kPetShopUserCats;
    (state.*list.add)(serial, gen, owner, cooltimeIndex, price);
    // The parentheses are needed: a call binds tighter than the member-pointer operator.
    if (!genes.empty()) (state.*list.setGenes)(serial, genes);
    (state.*list.setSatiety)(serial, lastFeedTime, satiety);
    (state.*list.setRemainScheule)(serial, expiredDate);
    ForEachSerial(record, "parents", [&](int32_t parent) { (state.*list.addParent)(serial, parent); });
    ForEachSerial(record, "children", [&](int32_t child) { (state.*list.addChild)(serial, child); });
    return serial;
}

// No comparison with the player's name here: offers of the player and of others go through the
// same setters, with the owner's name passed along.
int32_t CatRecordParser::ParseCrossBreedCat(PlayerState& state, const JsonValue& record) {
    const int32_t serial = Int(record, "cat_serial_index");
    state.SetCrossBreedCat(serial, Int(record, "generation"), Text(record, "owner_user_id"),
                           Int(record, "cooltime_index"), JsonHelper::GetULong(record, "price", 0));
    PlayerState::GeneList genes = Genes(record);
    if (!genes.empty()) state.SetCrossBreedCatGenes(serial, genes);
    state.SetCrossBreedCatRemainScheule(serial, Text(record, "expired_date"));
    ForEachSerial(record, "parents", [&](int32_t parent) { state.AddCrossBreedCatParent(serial, parent); });
    ForEachSerial(record, "children", [&](int32_t child) { state.AddCrossBreedCatChild(serial, child); });
    return serial;
}

// A member "417" whose object has a price of 300 marks own cat 417 as on the market for 300, then
// sets its remaining time from the expiry date. A name that is not a number drops that entry
// alone, and the rest are still applied.
void CatRecordParser::ParseBreedAuctionCatList(PlayerState& state, const JsonValue& list) {
    for (const JsonValue::NamedValue& member : list.Members()) {
        int32_t serial = 0;
        if (!SerialOfName(member.first, serial)) continue;
        state.SetOwnedCatCrossBreedState(serial, true, JsonHelper::GetULong(member.second, "price", 0));
        state.SetOwnedCatCrossBreedRemainScheule(serial, Text(member.second, "expired_date"));
    }
}

// The mail index, not the cat's serial, is the key for these calls; the serial is just one more
// value stored with the mail.
void CatRecordParser::ParseMailCat(PlayerState& state, int32_t mailIndex, const JsonValue& record) {
    state.SetReceiveMailCatInfo(mailIndex, Int(record, "cat_serial_index"), Int(record, "generation"),
                                Int(record, "cooltime_index"));
    PlayerState::GeneList genes = Genes(record);
    if (!genes.empty()) state.SetReceiveMailCatGenes(mailIndex, genes);
    ForEachSerial(record, "parents",
                  [&](int32_t parent) { state.AddReceiveMailCatParent(mailIndex, parent); });
    ForEachSerial(record, "children", [&](int32_t child) { state.AddReceiveMailCatChild(mailIndex, child); });
}

// There is a single main cat in the view, so the calls after the first need no serial to say which
// cat they mean.
void CatRecordParser::ParsePedigreeMainCat(PlayerState& state, const JsonValue& record) {
    state.SetPedigreeMainCatInfo(Int(record, "cat_serial_index"), Int(record, "generation"));
    PlayerState::GeneList genes = Genes(record);
    if (!genes.empty()) state.SetPedigreeMainCatGenes(genes);
    ForEachSerial(record, "parents", [&](int32_t parent) { state.AddPedigreeMainCatParent(parent); });
    ForEachSerial(record, "children", [&](int32_t child) { state.AddPedigreeMainCatChild(child); });
}

void CatRecordParser::ParsePedigreeRelatives(PlayerState& state, const JsonValue& addCatGenesInfo,
                                             const JsonValue& kittenInfo) {
    for (const JsonValue::NamedValue& member : addCatGenesInfo.Members()) {
        int32_t serial = 0;
        if (!SerialOfName(member.first, serial)) continue;
        state.SetPedigreeChildCatInfo(serial);
        // The member's value is the gene text itself, not an object with a "genes" member. An
        // empty text is not filtered out here: the setter then gets an empty list.
        state.SetPedigreeChildCatGenes(serial,
                                       CatGenes::SplitGeneText(JsonHelper::GetString(member.second, "")));
    }
    // Runs after the loop above on purpose: a serial named in both objects ends with its genes
    // cleared. Just the member names matter here; the values are not read.
    for (const JsonValue::NamedValue& member : kittenInfo.Members()) {
        int32_t serial = 0;
        if (SerialOfName(member.first, serial)) state.ClearPedigreeChildCatGenes(serial);
    }
}

}  // namespace Pawmark::GameData
