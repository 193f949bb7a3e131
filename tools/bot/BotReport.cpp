/*
 * Turns events and the player's state into JSON. Emit builds one object from a kind and its
 * fields, writes it as a line and then passes the same object to the listener if one is set.
 * StateJson and CatJson just read game data and return a value, which a caller can hand to Emit as
 * the fields. CatJson is the one description of a cat, shared by the own cats, the market lists
 * and the pedigree relatives, so a change there shows in all of them.
 */
#include "tools/bot/BotReport.h"

#include "game/gamedata/PlayerState.h"

namespace PawmarkBot {

using Engine::JsonValue;
using Pawmark::GameData::OwnedCat;
using Pawmark::GameData::PlayerState;

void BotReport::Emit(const std::string& kind, const JsonValue& fields) {
    JsonValue event = JsonValue::MakeObject();
    event.Set("event", kind);
    // Fields that are not an object are dropped, and the event then carries its kind alone.
    if (fields.IsObject()) {
        for (const auto& [name, value] : fields.Members()) event.Set(name, value);
    }
    _out << event.ToJson() << '\n';
    _out.flush();
    if (_listener) _listener(event);
}

namespace {
JsonValue SerialList(const std::vector<int32_t>& serials) {
    JsonValue list = JsonValue::MakeArray();
    for (int32_t serial : serials) list.Add(serial);
    return list;
}

JsonValue CatList(const PlayerState::CatList& cats, int satietyTime) {
    JsonValue list = JsonValue::MakeArray();
    for (const auto& cat : cats) list.Add(BotReport::CatJson(*cat, satietyTime));
    return list;
}

// The thirteen gene slots in their wire order, as the cat record carries them.
std::string GeneText(const OwnedCat& cat) {
    // Readers find a gene by its position, so the order must stay. The text has no names and
    // twelve bars: grade 1, breed 2 and base texture 3 begin it as 1|2|3.
    const int32_t genes[] = {cat._grade,
                             cat._breed,
                             cat._baseTexture,
                             cat._baseColor,
                             cat._mainPatternTexture,
                             cat._mainPatternColor,
                             cat._subPatternTexture,
                             cat._subPatternColor,
                             cat._leftEyeTexture,
                             cat._rightEyeTexture,
                             cat._nature,
                             cat._mainAccessary,
                             cat._subAccessary};
    std::string text;
    for (int32_t gene : genes) text += (text.empty() ? "" : "|") + std::to_string(gene);
    return text;
}
}  // namespace

JsonValue BotReport::CatJson(const OwnedCat& cat, int satietyTime) {
    JsonValue json = JsonValue::MakeObject();
    json.Set("serial", cat._serial);
    json.Set("gen", cat._gen);
    json.Set("grade", cat._grade);
    json.Set("owner", cat._ownerUserName);
    json.Set("cooltime_index", cat._crossBreedSpeed);
    json.Set("genes", GeneText(cat));
    json.Set("satiety", cat.GetCurrentSatiety(satietyTime));
    json.Set("growing", cat._growthScheule._active);
    // The time left is asked for just while the schedule is active; otherwise 0 is written, so a
    // reader gets a number in both cases.
    json.Set("growth_remain", cat._growthScheule._active ? cat._growthScheule.GetRemainTime() : 0);
    // The flag asks IsRunning while the time below tests _active, so neither value is derived from
    // the other.
    json.Set("breed_wait", cat._crossBreedWatingScheule.IsRunning());
    json.Set("breed_wait_remain",
             cat._crossBreedWatingScheule._active ? cat._crossBreedWatingScheule.GetRemainTime() : 0);
    json.Set("on_breed_market", cat._crossBreeding);
    json.Set("price", cat._price);
    json.Set("offer_remain", cat._remainScheule._active ? cat._remainScheule.GetRemainTime() : 0);
    // Both lists are reached through pointers, so a cat passed in must have both of them set, even
    // if they are empty.
    json.Set("parents", SerialList(*cat._parentsList));
    json.Set("children", SerialList(*cat._childrenList));
    return json;
}

JsonValue BotReport::StateJson(const PlayerState& state, int satietyTime) {
    JsonValue json = JsonValue::MakeObject();
    json.Set("user_id", state.GetPlayerName());
    json.Set("gem", state.GetPlayerGem());
    json.Set("snack", state.GetPlayerSnack());
    const auto& freeBox = state.GetNextCatBoxOpenSchedule();
    json.Set("free_box_remain", freeBox._active ? freeBox.GetRemainTime() : 0);

    JsonValue cats = JsonValue::MakeArray();
    for (const auto& cat : state.GetOwnedCatDic()) cats.Add(CatJson(*cat, satietyTime));
    json.Set("cats", std::move(cats));
    json.Set("shop_my", CatList(state.GetPetShopMyCatList(), satietyTime));
    json.Set("shop_user", CatList(state.GetPetShopUserCatList(), satietyTime));
    json.Set("breed_market", CatList(state.GetCrossBreedCatList(), satietyTime));

    JsonValue received = JsonValue::MakeArray();
    // _targetUserId names the other party in both mail lists: it is written as from here and as to
    // for sent mail.
    for (const auto& mail : state.GetMailReceiveList()) {
        JsonValue entry = JsonValue::MakeObject();
        entry.Set("index", mail->_index);
        entry.Set("type", mail->_type);
        entry.Set("from", mail->_targetUserId);
        entry.Set("gem", mail->_gem);
        entry.Set("cat", mail->_catSerial);
        entry.Set("date", mail->_date);
        received.Add(std::move(entry));
    }
    json.Set("received", std::move(received));
    JsonValue sent = JsonValue::MakeArray();
    for (const auto& mail : state.GetMailSendList()) {
        JsonValue entry = JsonValue::MakeObject();
        entry.Set("index", mail->_index);
        entry.Set("to", mail->_targetUserId);
        entry.Set("date", mail->_date);
        sent.Add(std::move(entry));
    }
    json.Set("sent", std::move(sent));
    json.Set("near", SerialList(state.GetNearRelationCatList()));

    // The pedigree object is written even when there is no main cat; it then has relatives but no
    // serial, gen, parents or children, so a reader can test for serial.
    JsonValue pedigree = JsonValue::MakeObject();
    if (const OwnedCat* main = state.GetPedigreeMainCatInfo()) {
        pedigree.Set("serial", main->_serial);
        pedigree.Set("gen", main->_gen);
        pedigree.Set("parents", SerialList(*main->_parentsList));
        pedigree.Set("children", SerialList(*main->_childrenList));
    }
    JsonValue relatives = JsonValue::MakeArray();
    for (const auto& relative : state.GetPedigreeChildCatDic())
        relatives.Add(CatJson(*relative, satietyTime));
    pedigree.Set("relatives", std::move(relatives));
    json.Set("pedigree", std::move(pedigree));
    return json;
}

}  // namespace PawmarkBot
