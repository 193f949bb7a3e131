// libFuzzer target: any JSON text read as each kind of cat record, and as a gene text, must leave the
// player state consistent and never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Debug.h"
#include "engine/base/JsonValue.h"
#include "game/gamedata/CatGenes.h"
#include "game/gamedata/CatRecordParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initialiser runs on the first input only, so logging is switched off once for the
    // whole run.
    static const bool quiet = [] {
        Engine::Debug::SetQuiet(true);
        return true;
    }();
    (void)quiet;
    using namespace Pawmark::GameData;
    // The size is passed because the input has no terminator and may hold NUL bytes.
    const std::string text(reinterpret_cast<const char*>(data), size);
    OwnedCat cat;
    CatGenes::ApplyGenes(cat, CatGenes::SplitGeneText(text));

    std::optional<Engine::JsonValue> record = Engine::JsonValue::Parse(text);
    if (!record) return 0;
    // A fresh state for each input lets a crash be repeated from that input alone.
    PlayerState state;
    state.SetPlayerName("nabi");
    // Mail 1 must exist before ParseMailCat is asked to fill it.
    state.SetReceiveMail(1, 2, "mimi", "", 0);
    const int32_t serial = CatRecordParser::ParseOwnedCat(state, *record);
    CatRecordParser::ParsePetShopCat(state, *record);
    CatRecordParser::ParseCrossBreedCat(state, *record);
    CatRecordParser::ParseBreedAuctionCatList(state, *record);
    CatRecordParser::ParseMailCat(state, 1, *record);
    CatRecordParser::ParsePedigreeMainCat(state, *record);
    CatRecordParser::ParsePedigreeRelatives(state, *record, *record);
    // Whatever the record lacks, the serial returned by ParseOwnedCat must lead to a stored cat.
    // The trap makes a breach count as a crash.
    if (state.GetOwnedCatWithSerial(serial) == nullptr) __builtin_trap();
    (void)state.IsActiveOwnedCatCrossBreedWatingScheule(serial);
    (void)state.GetFirstAvailableOwnedCatSerial();
    return 0;
}
