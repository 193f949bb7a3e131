/*
 * Pins down how PlayerState keeps its records: currency, own cats, market lists, mails, boxes and
 * the pedigree. Records are written through Set calls, changed by serial or index, and read back
 * through pointers and lists. A serial that is not held shows up as false, null or zero, depending
 * on the call. Except for the gem test, which builds its own state, the tests use the fixture's
 * state and its standing clock, so times can be compared exactly. Several tests store one serial
 * or index twice, because the market and mail lists accept duplicates and each operation has its
 * own rule for them.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/gamedata/PlayerState.h"
#include "tests/game/gamedata/PlayerStateFixture.h"
#include "tests/game/resource/LogCapture.h"

namespace Pawmark::GameData {
namespace {

using Pawmark::Testing::LogCapture;
using Testing::PlayerStateFixture;

constexpr uint64_t kMaxGem = std::numeric_limits<uint64_t>::max();

// The two edges behave differently: subtraction stops at 0, while addition wraps past the largest
// 64-bit value. A caller that adds gems gets no protection from overflow here.
TEST(PlayerStateGems, ArithmeticAtTheUnsignedEdges) {
    PlayerState state;
    EXPECT_EQ(state.GetPlayerGem(), 0u);
    state.SetPlayerGem(7);
    EXPECT_TRUE(state.IsEnoughGem(7));
    EXPECT_FALSE(state.IsEnoughGem(8));
    // 7 minus 10 gives 0, not 2^64 - 3.
    state.SubPlayerGem(10);
    EXPECT_EQ(state.GetPlayerGem(), 0u);
    EXPECT_TRUE(state.IsEnoughGem(0));

    state.SetPlayerGem(kMaxGem);
    EXPECT_TRUE(state.IsEnoughGem(kMaxGem));
    state.SubPlayerGem(kMaxGem);
    EXPECT_EQ(state.GetPlayerGem(), 0u);
    state.SetPlayerGem(kMaxGem - 1);
    state.AddPlayerGem(3);  // wraps, as unsigned arithmetic does
    // The balance was 2^64 - 2; adding 3 makes 2^64 + 1, of which 1 is left after the wrap.
    EXPECT_EQ(state.GetPlayerGem(), 1u);
    state.SubPlayerGem(1);
    EXPECT_EQ(state.GetPlayerGem(), 0u);

    state.SetPlayerSnack(kMaxGem);
    EXPECT_EQ(state.GetPlayerSnack(), kMaxGem);
    state.SetPlayerName("nabi");
    state.SetPlayerIndex(12);
    state.SetPrivateKey("secret");
    // Name, index, key and snack all hold other values by now, so the reset cannot pass just
    // because the fields were never touched.
    state.InitPlayerInfo();
    EXPECT_EQ(state.GetPlayerName(), "");
    EXPECT_EQ(state.GetPlayerIndex(), 0);
    EXPECT_EQ(state.GetPlayerSnack(), 0u);
    EXPECT_EQ(state.PrivateKey(), "");
}

using PlayerStateTest = PlayerStateFixture;

// With nothing stored, each call has to report the missing record through its result and must not
// create one. Setters and removers return false, look-ups by serial return null.
TEST_F(PlayerStateTest, OperationsOnAnUnknownSerialChangeNothing) {
    EXPECT_EQ(_state.GetOwnedCatWithSerial(1), nullptr);
    EXPECT_FALSE(_state.SetOwnedCatGenes(1, {"1"}));
    EXPECT_FALSE(_state.SetOwnedCatCrossBreedState(1, true, 5));
    EXPECT_FALSE(_state.AddOwnedCatParent(1, 2));
    EXPECT_FALSE(_state.SetOwnedCatGrowthScheule(1, 10));
    EXPECT_FALSE(_state.IsActiveOwnedCatCrossBreedWatingScheule(1));
    EXPECT_FALSE(_state.RemoveOwnedCat(1));
    EXPECT_FALSE(_state.SetDefaultCatGenes(1, 4, 1, 1, 1, 1, 1, 1));
    EXPECT_EQ(_state.GetCrossBreedCatWithSerial(1), nullptr);
    EXPECT_FALSE(_state.SetPetShopMyCatSatiety(1, "2026-03-01 12:00:00", 3));
    EXPECT_FALSE(_state.RemovePetShopUserCatRemainScheule(1));
    // A missing mail gives 0 gems, the same as a mail that carries none, so the amount alone does
    // not tell whether the mail exists.
    EXPECT_EQ(_state.GetReceiveMailGem(1), 0);
    EXPECT_FALSE(_state.SetReceiveMailCatInfo(1, 2, 3, 4));
    EXPECT_FALSE(_state.SetPetShopBoxSchedule(1, 10));
    EXPECT_EQ(_state.GetSendMailWithSerial(1), nullptr);
    EXPECT_FALSE(_state.SetPedigreeChildCatGenes(1, {"1"}));
    // The calls above, several of which address own cat 1, must not have inserted an empty record
    // for it along the way.
    EXPECT_TRUE(_state.GetOwnedCatDic().Empty());
}

// Putting an own cat on offer copies the values that describe the cat, shares the pointers to its
// parent and child lists, and leaves price, breeding flag and waiting schedule at their defaults.
TEST_F(PlayerStateTest, RecordCopySharesRelativesAndStartsMarketStateAfresh) {
    _state.SetOwnedCat(5, 2, "nabi", 3);
    ASSERT_TRUE(_state.SetOwnedCatGenes(5, {"3", "2", "7", "4"}));
    _state.SetOwnedCatSatiety(5, _clock.Now(), 17);
    // The flag, the 900 and the 60-second wait are set on the own cat so that finding defaults in
    // the copy proves they were not carried over.
    _state.SetOwnedCatCrossBreedState(5, true, 900);
    _state.SetOwnedCatCrossBreedWatingScheule(5, 60);
    _state.AddOwnedCatParent(5, 1);
    OwnedCat& own = *_state.GetOwnedCatWithSerial(5);

    ASSERT_TRUE(_state.SetPetShopMyCat(own));
    PetShopCat* offer = _state.GetPetShopMyCatWithSerial(5);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->_gen, 2);
    EXPECT_EQ(offer->_ownerUserName, "nabi");
    EXPECT_EQ(offer->_crossBreedSpeed, 3);
    // The gene list is positional. The fourth gene, 4, shows up here as the base color and as the
    // acquire count alike.
    EXPECT_EQ(offer->_baseColor, 4);
    EXPECT_EQ(offer->_acquireCount, 4);
    EXPECT_EQ(offer->_satiety, 17);
    EXPECT_EQ(offer->_lastFeedTime, _clock.Now());
    EXPECT_FALSE(offer->_crossBreeding);
    EXPECT_EQ(offer->_price, 0u);
    EXPECT_FALSE(offer->_crossBreedWatingScheule._active);

    // The lists are the same objects: a relative added to one shows in the other.
    EXPECT_EQ(offer->_parentsList, own._parentsList);
    // Parent 1 dates from before the copy and 2 arrives through the offer, so the own cat reads
    // {1, 2}. Child 9 goes the other way, from the own cat to the offer.
    _state.AddPetShopMyCatParent(5, 2);
    _state.AddOwnedCatChild(5, 9);
    EXPECT_EQ(*own._parentsList, (CatSerialList{1, 2}));
    EXPECT_EQ(*offer->_childrenList, (CatSerialList{9}));

    // The cat moves into the pet shop: copied, then removed from the own cats; the offer keeps its lists.
    ASSERT_TRUE(_state.RemoveOwnedCat(5));
    // The checks go through offer from here on, since own refers to a record that the state has
    // just dropped.
    EXPECT_EQ(*offer->_parentsList, (CatSerialList{1, 2}));
    // The way back hands on the same list pointer too, so the relatives survive a round trip
    // between own cats and pet shop.
    ASSERT_TRUE(_state.SetOwnedCat(*offer));
    EXPECT_EQ(_state.GetOwnedCatWithSerial(5)->_parentsList, offer->_parentsList);
}

// Serial 3 goes on the breeding market twice, at 500 and at 700. Setting appends instead of
// replacing, and look-up, gene setting and removal by serial work on the earliest entry.
TEST_F(PlayerStateTest, MarketListsHoldTheirOwnEntryTypesAndFindTheFirstMatch) {
    _state.SetCrossBreedCat(3, 1, "mimi", 2, 500);
    _state.SetCrossBreedCat(3, 4, "mimi", 2, 700);
    _state.SetPetShopUserCat(3, 1, "coco", 1, 100);
    OwnedCat plain;
    plain._serial = 8;
    _state.SetCrossBreedCat(plain);

    CrossBreedCat* first = _state.GetCrossBreedCatWithSerial(3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->_price, 500u);
    // The last entry was passed in as a plain OwnedCat. The cast looks at the real type behind the
    // pointer and shows that the list stored a CrossBreedCat, so its market fields can be used
    // like those of the other entries.
    EXPECT_NE(dynamic_cast<CrossBreedCat*>(_state.GetCrossBreedCatList().back().get()), nullptr);
    EXPECT_NE(_state.GetPetShopUserCatWithSerial(3), nullptr);
    // The lists are searched separately: serial 3 is known to the breeding market and the user
    // cats, yet not to the own pet shop cats.
    EXPECT_EQ(_state.GetPetShopMyCatWithSerial(3), nullptr);
    EXPECT_EQ(_state.GetCrossBreedCatWithSerial(4), nullptr);

    ASSERT_TRUE(_state.SetCrossBreedCatGenes(3, {"2", "1"}));
    EXPECT_EQ(first->_breed, 1);
    EXPECT_EQ(_state.GetCrossBreedCatList()[1]->_breed, 0);  // only the first entry of the serial
    // Removal takes out the 500 entry alone, which makes the 700 one the first match. Two entries
    // remain, that one and serial 8. The pointer first belongs to the removed entry and is not
    // used again.
    ASSERT_TRUE(_state.RemoveCrossBreedCat(3));
    EXPECT_EQ(_state.GetCrossBreedCatWithSerial(3)->_price, 700u);
    EXPECT_EQ(_state.GetCrossBreedCatList().size(), 2u);
    _state.ClearCrossBreedCat();
    EXPECT_TRUE(_state.GetCrossBreedCatList().empty());
    EXPECT_EQ(_state.GetPetShopUserCatList().size(), 1u);
}

// An entry whose time cannot be read does not end the search. Two entries and an unreadable text
// therefore give two log lines and a false result; a readable time then reaches the entry that a
// look-up returns.
TEST_F(PlayerStateTest, PetShopSatietyTriesEachEntryOfTheSerial) {
    _state.SetPetShopUserCat(4, 1, "coco", 1, 100);
    _state.SetPetShopUserCat(4, 1, "coco", 1, 100);
    LogCapture log;
    EXPECT_FALSE(_state.SetPetShopUserCatSatiety(4, "not a date", 9));
    EXPECT_EQ(log.CountPart("Date Time Convert Error"), 2u);  // both entries tried
    ASSERT_TRUE(_state.SetPetShopUserCatSatiety(4, ServerText(0), 9));
    EXPECT_EQ(_state.GetPetShopUserCatWithSerial(4)->_satiety, 9);
}

// A cat is available while its cross-breed flag is off. The result for "none" is -1 and not 0,
// because 0 is itself a valid serial.
TEST_F(PlayerStateTest, FirstAvailableCatSkipsCatsOnTheBreedingMarket) {
    EXPECT_EQ(_state.GetFirstAvailableOwnedCatSerial(), -1);
    _state.SetOwnedCat(0, 0, "", 1);
    _state.SetOwnedCat(12, 1, "", 1);
    _state.SetOwnedCat(4, 1, "", 1);
    EXPECT_EQ(_state.GetFirstAvailableOwnedCatSerial(), 0);  // map order, not serial order
    _state.SetOwnedCatCrossBreedState(0, true, 10);
    // Serial 4 is free as well and is the smaller number, but 12 was added before it and wins.
    EXPECT_EQ(_state.GetFirstAvailableOwnedCatSerial(), 12);
    _state.SetOwnedCatCrossBreedState(12, true, 10);
    _state.SetOwnedCatCrossBreedState(4, true, 10);
    EXPECT_EQ(_state.GetFirstAvailableOwnedCatSerial(), -1);
    // Clearing the flag is enough to make 12 available again; 0 and 4 are still on the market.
    _state.SetOwnedCatCrossBreedState(12, false, 0);
    EXPECT_EQ(_state.GetFirstAvailableOwnedCatSerial(), 12);
}

// This setter takes each gene as a separate number in the order grade, breed, base texture, base
// color, left eye, right eye, nature. The acquire count is not among them and keeps its 0, whereas
// the list form of the genes does write it.
TEST_F(PlayerStateTest, StarterCatGenesLeaveTheAcquireCount) {
    _state.SetOwnedCat(0, 0, "", 1);
    ASSERT_TRUE(_state.SetDefaultCatGenes(0, 4, 1, 4, 2, 5, 6, 1));
    const OwnedCat& starter = *_state.GetOwnedCatWithSerial(0);
    EXPECT_EQ(starter._grade, 4);
    EXPECT_EQ(starter._breed, 1);
    EXPECT_EQ(starter._baseTexture, 4);
    EXPECT_EQ(starter._baseColor, 2);
    // The eyes get 5 and 6, so swapped arguments would show.
    EXPECT_EQ(starter._leftEyeTexture, 5);
    EXPECT_EQ(starter._rightEyeTexture, 6);
    EXPECT_EQ(starter._nature, 1);
    EXPECT_EQ(starter._acquireCount, 0);
}

// The table row supplies the looks, such as base color 2 and right eye 3. The rest does not come
// from the row: serial 0, grade 4, breeding speed 1, an empty owner name, satiety 24 and the
// feeding time that the caller passes in.
TEST_F(PlayerStateTest, StarterCatIsSerialZeroGradeFourFullAndFedNow) {
    Resource::DefaultCat table;
    table._gen = 0;
    table._fur = 1;
    table._base_color = 2;
    table._pattern = 4;
    table._eye_color_l = 4;
    table._eye_color_r = 3;
    table._personality = 1;
    _state.SetStarterCat(table, _clock.Now());
    const OwnedCat* starter = _state.GetOwnedCatWithSerial(0);
    ASSERT_NE(starter, nullptr);
    EXPECT_EQ(starter->_grade, 4);
    EXPECT_EQ(starter->_crossBreedSpeed, 1);
    EXPECT_EQ(starter->_ownerUserName, "");
    EXPECT_EQ(starter->_baseTexture, 4);
    EXPECT_EQ(starter->_baseColor, 2);
    EXPECT_EQ(starter->_rightEyeTexture, 3);
    EXPECT_EQ(starter->_satiety, 24);
    EXPECT_EQ(starter->_lastFeedTime, _clock.Now());
    EXPECT_EQ(_state.GetFirstAvailableOwnedCatSerial(), 0);
}

// Index 2 is held by two mails, with 475 and 90 gems. Box info goes to both of them, while cat
// info, genes, the gem amount and removal concern the first one only. Code that relies on an index
// being unique would miss the second mail.
TEST_F(PlayerStateTest, MailOperationsActOnTheFirstMailOfAnIndex) {
    _state.SetReceiveMail(1, 1, "mimi", "2026-02-28 10:00:00", 0);
    _state.SetReceiveMail(2, 2, "coco", "2026-02-28 11:00:00", 475);
    _state.SetReceiveMail(2, 3, "coco", "2026-02-28 12:00:00", 90);
    ASSERT_TRUE(_state.SetReceiveMailBoxInfo(2, 77));
    EXPECT_EQ(_state.GetMailReceiveList()[1]->_boxSerial, 77);
    EXPECT_EQ(_state.GetMailReceiveList()[2]->_boxSerial, 77);  // every mail of the index
    EXPECT_TRUE(_state.SetReceiveMailBoxInfo(9, 1));            // true even with no such mail
    ASSERT_TRUE(_state.SetReceiveMailCatInfo(2, 40, 3, 2));
    ASSERT_TRUE(_state.SetReceiveMailCatGenes(2, {"1", "2"}));
    EXPECT_EQ(_state.GetReceiveMailWithSerial(2)->_catSerial, 40);
    EXPECT_EQ(_state.GetReceiveMailWithSerial(2)->_breed, 2);
    EXPECT_EQ(_state.GetMailReceiveList()[2]->_catSerial, 0);
    EXPECT_EQ(_state.GetReceiveMailGem(2), 475);
    EXPECT_EQ(_state.GetReceiveMailWithSerial(1)->_date, "2026-02-28 10:00:00");  // kept as received
    ASSERT_TRUE(_state.RemoveReceiveMail(2));
    // Removing the first mail uncovers the second, so the same index now answers with 90. Reading
    // the 475 earlier did not use anything up.
    EXPECT_EQ(_state.GetReceiveMailGem(2), 90);

    _state.SetSendMail(5, "mimi", "2026-02-28 10:00:00");
    _state.SetSendMailBoxInfo(5, 8);
    EXPECT_EQ(_state.GetSendMailWithSerial(5)->_boxSerial, 8);
    EXPECT_TRUE(_state.RemoveSendMail(5));
    // Index 5 was held once, so a repeated removal finds nothing and says so.
    EXPECT_FALSE(_state.RemoveSendMail(5));
}

TEST_F(PlayerStateTest, BoxesAndTheirSchedules) {
    _state.SetPetShopBox(1, "고급 고양이 상자", 300);
    ASSERT_TRUE(_state.SetPetShopBoxSchedule(1, 90));
    _clock.Advance(30);
    // 90 seconds minus the 30 that have passed leaves 60.
    EXPECT_EQ(_state.GetPetShopBoxWithSerial(1)->_schedule.GetRemainTime(), 60);
    // Removing the schedule ends the timer but keeps the box and its price of 300; the box itself
    // goes only with RemovePetShopBox.
    ASSERT_TRUE(_state.RemovePetShopBoxSchedule(1));
    EXPECT_FALSE(_state.GetPetShopBoxWithSerial(1)->_schedule._active);
    EXPECT_EQ(_state.GetPetShopBoxWithSerial(1)->_sellPrice, 300u);
    EXPECT_TRUE(_state.RemovePetShopBox(1));
    EXPECT_TRUE(_state.GetPetShopBoxList().empty());
}

// Clearing the main cat and clearing a child follow different rules, above all for the acquire
// count: the main cat keeps it, a child loses it.
TEST_F(PlayerStateTest, PedigreeClearRules) {
    _state.SetPedigreeMainCatInfo(30, 4);
    ASSERT_TRUE(
        _state.SetPedigreeMainCatGenes({"3", "2", "5", "6", "1", "1", "1", "1", "2", "3", "4", "5", "6"}));
    // The reference is taken before the clear and read after it, which works only because the main
    // record is emptied in place and not replaced by a new one.
    OwnedCat& main = *_state.GetPedigreeMainCatInfo();
    main._ownerUserName = "nabi";
    main._crossBreedSpeed = 5;
    _state.AddPedigreeMainCatParent(10);
    _state.AddPedigreeMainCatChild(31);
    _state.ClearPedigreeMainCatInfo();
    EXPECT_EQ(main._serial, 0);
    EXPECT_EQ(main._gen, 0);
    EXPECT_EQ(main._grade, 0);
    EXPECT_EQ(main._baseColor, 0);
    EXPECT_EQ(main._subAccessary, 0);
    EXPECT_EQ(main._nature, 0);
    EXPECT_TRUE(main._parentsList->empty());
    EXPECT_TRUE(main._childrenList->empty());
    // 6 is the value of the fourth gene set above. Whoever reuses the record for another cat still
    // sees these three values until they are written again.
    EXPECT_EQ(main._acquireCount, 6);  // these three belong to the previous cat and stay
    EXPECT_EQ(main._crossBreedSpeed, 5);
    EXPECT_EQ(main._ownerUserName, "nabi");

    _state.SetPedigreeChildCatInfo(31);
    ASSERT_TRUE(_state.SetPedigreeChildCatGenes(
        31, {"2", "3", "4", "5", "6", "7", "8", "9", "1", "2", "3", "4", "5"}));
    _state.ClearPedigreeChildCatGenes(31);
    // Clearing the genes leaves the child's record in place, so this look-up still finds serial
    // 31. The record disappears only with ClearPedigreeChildCatInfo below.
    const OwnedCat& kitten = *_state.GetPedigreeChildCatWithSerial(31);
    EXPECT_EQ(kitten._grade, 0);
    EXPECT_EQ(kitten._breed, 0);
    // The fourth gene had set this to 5, so the 0 comes from the clear.
    EXPECT_EQ(kitten._acquireCount, 0);
    EXPECT_EQ(kitten._rightEyeTexture, 0);
    EXPECT_EQ(kitten._subAccessary, 0);
    _state.ClearPedigreeChildCatGenes(99);  // nothing to clear
    _state.ClearPedigreeChildCatInfo();
    EXPECT_EQ(_state.GetPedigreeChildCatWithSerial(31), nullptr);
}

// Each initialiser empties its own part and leaves the others alone. Every part gets an entry
// first, so an empty result can only come from the call under test.
TEST_F(PlayerStateTest, InitialisersEmptyTheirPart) {
    _state.SetOwnedCat(1, 0, "", 1);
    _state.SetCrossBreedCat(2, 0, "", 1, 10);
    _state.AddNearRelationCatList(3);
    _state.SetReceiveMail(1, 1, "", "", 0);
    _state.SetNextCatBoxOpenSchedule(100);
    _state.SetPedigreeChildCatInfo(4);
    _state.InitCharacterData();
    EXPECT_TRUE(_state.GetOwnedCatDic().Empty());
    EXPECT_TRUE(_state.GetCrossBreedCatList().empty());
    EXPECT_TRUE(_state.GetNearRelationCatList().empty());
    // The mail belongs to the item data, so resetting the cats must not lose it.
    EXPECT_EQ(_state.GetMailReceiveList().size(), 1u);
    _state.InitItemData();
    EXPECT_TRUE(_state.GetMailReceiveList().empty());
    EXPECT_FALSE(_state.GetNextCatBoxOpenSchedule()._active);
    _state.InitPedigreeInfo();
    EXPECT_TRUE(_state.GetPedigreeChildCatDic().Empty());
    // The pedigree reset drops the children but still leaves a main record to point to, so its
    // pointer does not become null.
    EXPECT_NE(_state.GetPedigreeMainCatInfo(), nullptr);
}

}  // namespace
}  // namespace Pawmark::GameData
