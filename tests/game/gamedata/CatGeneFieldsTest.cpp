/*
 * Checks that comparing and copying the gene block covers the listed fields and leaves the rest of
 * a record alone. A table of member pointers lets the tests number and alter the fields in a loop.
 * The copy is tried on an owned cat and then from that cat to a mail, two records that share the
 * block.
 */
#include <gtest/gtest.h>

#include "game/gamedata/CatGeneFields.h"
#include "game/gamedata/OwnedCat.h"
#include "game/gamedata/ReceiveMail.h"

namespace Pawmark::GameData {
namespace {

using GeneField = int32_t CatGeneFields::*;

// A gene field added to the block must be added here too, or the comparison test will not cover
// it. The order sets the values given by Numbered: _mainAccessary is twelfth and gets 12.
const GeneField kGeneFields[] = {
    &CatGeneFields::_grade,
    &CatGeneFields::_breed,
    &CatGeneFields::_baseTexture,
    &CatGeneFields::_baseColor,
    &CatGeneFields::_mainPatternTexture,
    &CatGeneFields::_mainPatternColor,
    &CatGeneFields::_subPatternTexture,
    &CatGeneFields::_subPatternColor,
    &CatGeneFields::_rightEyeTexture,
    &CatGeneFields::_leftEyeTexture,
    &CatGeneFields::_eyeColor,
    &CatGeneFields::_mainAccessary,
    &CatGeneFields::_subAccessary,
};

CatGeneFields Numbered() {
    CatGeneFields genes;
    int32_t value = 1;
    for (GeneField field : kGeneFields) genes.*field = value++;
    return genes;
}

TEST(CatGeneFields, EveryFieldTakesPartInTheComparison) {
    const CatGeneFields base = Numbered();
    EXPECT_TRUE(base.SameGeneFields(Numbered()));
    for (GeneField field : kGeneFields) {
        CatGeneFields changed = base;
        // The values run from 1 to 13, so adding 100 cannot land on another field's value.
        changed.*field += 100;
        EXPECT_FALSE(base.SameGeneFields(changed)) << "field value " << base.*field;
    }
}

TEST(CatGeneFields, SettingTheBlockLeavesTheRestOfTheRecord) {
    OwnedCat cat;
    cat._serial = 9;
    cat._nature = 3;
    cat._acquireCount = 5;
    cat.SetGeneFields(Numbered());
    EXPECT_TRUE(cat.SameGeneFields(Numbered()));
    EXPECT_EQ(cat._mainAccessary, 12);
    EXPECT_EQ(cat._serial, 9);
    EXPECT_EQ(cat._nature, 3);
    EXPECT_EQ(cat._acquireCount, 5);

    ReceiveMail mail;
    mail._index = 4;
    mail._gem = 20;
    mail.SetGeneFields(cat);
    EXPECT_TRUE(mail.SameGeneFields(cat));
    EXPECT_EQ(mail._index, 4);
    EXPECT_EQ(mail._gem, 20);
    // The nature is outside the block, so the cat's 3 does not travel with the genes.
    EXPECT_EQ(mail._nature, 0);
}

}  // namespace
}  // namespace Pawmark::GameData
