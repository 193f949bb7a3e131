/*
 * Checks how a gene text is cut at "|" and written into a cat record by position. SplitGeneText
 * keeps empty pieces so that later ones hold their place, and ApplyGenes turns each piece into a
 * number for its slot. The same slots serve owned cats and mails. A piece that is not a number
 * costs only its own slot.
 */
#include <gtest/gtest.h>

#include "game/gamedata/CatGenes.h"
#include "game/gamedata/PlayerState.h"
#include "tests/game/resource/LogCapture.h"

namespace Pawmark::GameData {
namespace {

using Pawmark::Testing::LogCapture;

TEST(CatGenes, ThirteenPiecesFillEverySlotAndZeroRightEyeCopiesTheLeft) {
    OwnedCat cat;
    // The text gives the left eye before the right, unlike the order of the fields in the gene
    // block. Piece 9 is the left eye and piece 10 the right, so the 0 there takes the left eye's
    // 9.
    ASSERT_TRUE(CatGenes::ApplyGenes(cat, CatGenes::SplitGeneText("4|2|7|3|1|5|2|6|9|0|1|0|0")));
    EXPECT_EQ(cat._grade, 4);
    EXPECT_EQ(cat._breed, 2);
    EXPECT_EQ(cat._baseTexture, 7);
    EXPECT_EQ(cat._baseColor, 3);
    // The fourth piece fills two fields, the base colour and the acquire count.
    EXPECT_EQ(cat._acquireCount, 3);
    EXPECT_EQ(cat._mainPatternTexture, 1);
    EXPECT_EQ(cat._mainPatternColor, 5);
    EXPECT_EQ(cat._subPatternTexture, 2);
    EXPECT_EQ(cat._subPatternColor, 6);
    EXPECT_EQ(cat._leftEyeTexture, 9);
    EXPECT_EQ(cat._rightEyeTexture, 9);
    EXPECT_EQ(cat._nature, 1);
    EXPECT_EQ(cat._mainAccessary, 0);
    EXPECT_EQ(cat._subAccessary, 0);
    EXPECT_EQ(cat._eyeColor, 0);

    ASSERT_TRUE(CatGenes::ApplyGenes(cat, CatGenes::SplitGeneText("4|2|7|3|1|5|2|6|9|-4|1|3|8")));
    EXPECT_EQ(cat._rightEyeTexture, 9);  // below 0 copies too
    ASSERT_TRUE(CatGenes::ApplyGenes(cat, CatGenes::SplitGeneText("4|2|7|3|1|5|2|6|9|5|1|3|8")));
    EXPECT_EQ(cat._rightEyeTexture, 5);
    EXPECT_EQ(cat._leftEyeTexture, 9);
    EXPECT_EQ(cat._mainAccessary, 3);
    EXPECT_EQ(cat._subAccessary, 8);
}

TEST(CatGenes, FourteenPiecesIgnoreTheLastAndFivePiecesChangeOnlyTheFirstFive) {
    OwnedCat cat;
    ASSERT_TRUE(CatGenes::ApplyGenes(cat, CatGenes::SplitGeneText("1|2|3|4|5|6|7|8|9|10|11|12|13|99")));
    EXPECT_EQ(cat._subAccessary, 13);
    // No piece feeds the eye colour, so it keeps its 0 even when the text is longer than the
    // slots.
    EXPECT_EQ(cat._eyeColor, 0);
    EXPECT_EQ(cat._price, 0u);

    // Spaces around a number and a leading plus sign are accepted, so " 4 " reads as 4 and "+3" as
    // 3.
    ASSERT_TRUE(CatGenes::ApplyGenes(cat, CatGenes::SplitGeneText("5| 4 |+3|2|1")));
    EXPECT_EQ(cat._grade, 5);
    EXPECT_EQ(cat._breed, 4);
    EXPECT_EQ(cat._baseTexture, 3);
    EXPECT_EQ(cat._baseColor, 2);
    EXPECT_EQ(cat._acquireCount, 2);
    EXPECT_EQ(cat._mainPatternTexture, 1);
    EXPECT_EQ(cat._mainPatternColor, 6);  // untouched from here on
    EXPECT_EQ(cat._leftEyeTexture, 9);
    EXPECT_EQ(cat._rightEyeTexture, 10);
    EXPECT_EQ(cat._subAccessary, 13);
}

TEST(CatGenes, EmptyTextWritesNothingAndABadPieceKeepsItsSlot) {
    OwnedCat cat;
    cat._grade = 3;
    EXPECT_TRUE(CatGenes::SplitGeneText("").empty());
    // False means there were no pieces at all; a list with bad pieces still returns true.
    EXPECT_FALSE(CatGenes::ApplyGenes(cat, {}));
    EXPECT_EQ(cat._grade, 3);

    EXPECT_EQ(CatGenes::SplitGeneText("1||2|").size(), 4u);  // empty pieces are kept in place
    LogCapture log;
    ASSERT_TRUE(CatGenes::ApplyGenes(cat, CatGenes::SplitGeneText("2|x|7||9")));
    EXPECT_EQ(cat._grade, 2);
    EXPECT_EQ(cat._breed, 0);        // "x" left it as it was
    EXPECT_EQ(cat._baseTexture, 7);  // and the later pieces still count
    EXPECT_EQ(cat._baseColor, 0);
    EXPECT_EQ(cat._mainPatternTexture, 9);
    // One line for "x" and one for the empty fourth piece.
    EXPECT_EQ(log.CountPart("is not a number"), 2u);
}

TEST(CatGenes, MailCatsTakeTheSameSlots) {
    ReceiveMail mail;
    ASSERT_TRUE(CatGenes::ApplyGenes(mail, CatGenes::SplitGeneText("4|2|7|3|1|5|2|6|9|0|1|0|0")));
    EXPECT_EQ(mail._rightEyeTexture, 9);
    EXPECT_EQ(mail._acquireCount, 3);
    EXPECT_EQ(mail._nature, 1);
    // Valid slots run from 0 to 12, and an index outside them is ignored rather than treated as an
    // error.
    PlayerState::SetGene(mail, 13, 5);  // beyond the last slot: nothing
    PlayerState::SetGene(mail, -1, 5);
    EXPECT_EQ(mail._grade, 4);
    PlayerState::SetGene(mail, 12, 5);
    EXPECT_EQ(mail._subAccessary, 5);
}

}  // namespace
}  // namespace Pawmark::GameData
