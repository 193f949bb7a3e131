#pragma once

#include <cstdint>

#include "engine/base/JsonValue.h"
#include "game/gamedata/PlayerState.h"

namespace Pawmark::GameData {

// Applies the JSON object in which the server describes a cat (a cat record) to the player state, in
// the order each kind of record is applied. Integer members that are missing or of another kind read
// as 0, texts as "", "price" as a 32- or 64-bit integer; a "genes" text of "" leaves the gene fields
// alone, and a date-time member that cannot be read leaves its field or countdown alone.
class CatRecordParser {
public:
    // A cat of the player (login list, a bred kitten, a box or mail cat): added to the own cats.
    // Returns the serial.
    static int32_t ParseOwnedCat(PlayerState& state, const Engine::JsonValue& record);
    // A pet-shop offer: the player's list when "owner_user_id" is exactly the player's name, else the
    // others' list.
    static int32_t ParsePetShopCat(PlayerState& state, const Engine::JsonValue& record);
    // A breeding-market offer (its feeding time is read and dropped).
    static int32_t ParseCrossBreedCat(PlayerState& state, const Engine::JsonValue& record);
    // "breed_auction_cat_list" of the login reply: member names are serials of own cats, each value
    // an object with "expired_date" and "price"; those cats are marked as on the breeding market.
    static void ParseBreedAuctionCatList(PlayerState& state, const Engine::JsonValue& list);
    // The cat of a received sale or breeding mail of that index.
    static void ParseMailCat(PlayerState& state, int32_t mailIndex, const Engine::JsonValue& record);
    // The cat shown in the pedigree view.
    static void ParsePedigreeMainCat(PlayerState& state, const Engine::JsonValue& record);
    // The relatives of the pedigree view: "add_cat_genes_info" maps serials to gene texts, the members
    // of "kitten_info" name kittens still growing, whose genes are cleared.
    static void ParsePedigreeRelatives(PlayerState& state, const Engine::JsonValue& addCatGenesInfo,
                                       const Engine::JsonValue& kittenInfo);
};

}  // namespace Pawmark::GameData
