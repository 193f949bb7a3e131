/*
 * Checks that a cat's genes are looked up in the one list its list type names, and that a failed
 * lookup gives a default-constructed result. The same genes go into each list under a different
 * serial, so a hit or a miss shows which list was searched.
 */
#include <gtest/gtest.h>

#include "game/controller/CatGeneticInfo.h"
#include "game/gamedata/CatGenes.h"
#include "game/gamedata/PlayerState.h"

namespace Pawmark::Controller {
namespace {

using Common::ListCatType;
using GameData::CatGenes;
using GameData::PlayerState;

// Thirteen values in CatGeneType order. The value 10 in slot 10, NATURE, has no counterpart in
// Expected.
const char* kGenes = "3|2|5|6|1|4|2|7|8|9|10|11|12";

// Filled in by hand, not through the gene parser, so that a slot copied to the wrong field shows
// up.
CatGeneticInfo Expected() {
    CatGeneticInfo info;
    info._grade = 3;
    info._breed = 2;
    info._baseTexture = 5;
    info._baseColor = 6;
    info._mainPatternTexture = 1;
    info._mainPatternColor = 4;
    info._subPatternTexture = 2;
    info._subPatternColor = 7;
    info._leftEyeTexture = 8;
    info._rightEyeTexture = 9;
    info._mainAccessary = 11;
    info._subAccessary = 12;
    return info;
}

TEST(CatGeneticInfo, FoundInTheListThatTheListTypeNames) {
    PlayerState state;
    const auto genes = CatGenes::SplitGeneText(kGenes);
    // In each list the entry is created first and its genes are attached afterwards, by serial
    // where the list has several cats.
    state.SetOwnedCat(1, 0, "", 1);
    state.SetOwnedCatGenes(1, genes);
    state.SetCrossBreedCat(2, 0, "mimi", 1, 10);
    state.SetCrossBreedCatGenes(2, genes);
    state.SetPetShopMyCat(3, 0, "nabi", 1, 10);
    state.SetPetShopMyCatGenes(3, genes);
    state.SetPetShopUserCat(4, 0, "mimi", 1, 10);
    state.SetPetShopUserCatGenes(4, genes);
    state.SetReceiveMail(5, 2, "mimi", "", 100);
    state.SetReceiveMailCatGenes(5, genes);
    state.SetReceiveMail(6, 1, "mimi", "", 0);  // a present: no cat
    state.SetPedigreeMainCatInfo(70, 1);
    state.SetPedigreeMainCatGenes(genes);
    state.SetPedigreeChildCatInfo(7);
    state.SetPedigreeChildCatGenes(7, genes);

    const std::pair<int32_t, ListCatType> found[] = {
        {1, ListCatType::MY_CAT},
        {2, ListCatType::CROSSBREED_CAT},
        {3, ListCatType::PETSHOP_MY_CAT},
        {4, ListCatType::PETSHOP_USER_CAT},
        {5, ListCatType::MAIL_CAT},
        {7, ListCatType::PEDIGREE_CHILD_CAT},
        {-123, ListCatType::PEDIGREE_MAIN_CAT},  // the serial is not used
    };
    for (auto [serial, type] : found) {
        EXPECT_EQ(CatGeneticInfo::Find(state, serial, type), Expected()) << serial;
    }
    // Most of these serials exist, but in another list than the one asked for. Mail 6 exists
    // without a cat, and the types 0 and 8 lie just outside the valid 1 to 7.
    const std::pair<int32_t, ListCatType> missing[] = {
        {2, ListCatType::MY_CAT},
        {1, ListCatType::CROSSBREED_CAT},
        {4, ListCatType::PETSHOP_MY_CAT},
        {6, ListCatType::MAIL_CAT},
        {1, ListCatType::PEDIGREE_CHILD_CAT},
        {1, static_cast<ListCatType>(0)},
        {1, static_cast<ListCatType>(8)},
    };
    for (auto [serial, type] : missing) {
        EXPECT_EQ(CatGeneticInfo::Find(state, serial, type), CatGeneticInfo{}) << serial;
    }
}

}  // namespace
}  // namespace Pawmark::Controller
