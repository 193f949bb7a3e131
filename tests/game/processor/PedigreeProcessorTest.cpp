/*
 * Tests the pedigree view of one cat: a signed request for its serial, and a reply that fills a
 * main cat and a dictionary of relatives in the player state. The main cat's lists name its
 * parents and children by serial, while the dictionary holds the relatives whose genes were sent.
 * Each successful reply replaces the whole view, and an error reply leaves it as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/JsonValue.h"
#include "game/processor/PedigreeProcessor.h"
#include "tests/game/processor/PurchaseTestWorld.h"

namespace Pawmark::Processor {
namespace {

using Engine::JsonValue;

// Cat 42 with father 30 and mother 31 (no genes known for 31), a grown child 50, a kitten 51 and a child
// 52 the server sent no genes for.
const char* const kPedigree = R"({"result": {
    "cat_info": {"cat_serial_index": 42, "generation": 2, "genes": "4|2|3|4|5|6|7|8|9|10|11|12|13",
                 "parents": [30, 31], "children": [50, 51, 52]},
    "add_cat_genes_info": {"30": "3|1|1|1|1|1|1|1|1|1|1|1|1", "50": "2|5|2|2|2|2|2|2|2|2|2|2|2",
                           "51": "1|6|1|1|1|1|1|1|1|1|1|1|1"},
    "kitten_info": {"51": ""}}})";

class PedigreeProcessorTest : public Testing::PurchaseTestWorld {
protected:
    void SetUp() override {
        PurchaseTestWorld::SetUp();
        _pedigree = Engine::GameObject::Create("PedigreeProcessor")->AddComponent<PedigreeProcessor>();
    }

    // Runs one request and its successful reply. The serial must be above 0, because no request is
    // sent for other values and there would be nothing to answer.
    void Load(int32_t serial, const char* reply) {
        _pedigree->RequestGetPedigreeCatInfo(serial);
        ReplyAndStep(WaitingFor("/get_cat_info"), 200, reply);
    }

    PedigreeProcessor* _pedigree = nullptr;
};

TEST_F(PedigreeProcessorTest, EveryReplyHandlerOfItsOperationsIsCallableByName) {
    ExpectHandlersCallableByName(*_pedigree, "PedigreeProcessor");
}

TEST_F(PedigreeProcessorTest, NoRequestForTheStarterCatOrANegativeSerial) {
    for (int32_t serial : {0, -1, -42}) {
        _pedigree->RequestGetPedigreeCatInfo(serial);
        // Nothing may have been started and no spinner shown, since no reply would come to release
        // it. The serial is printed to tell the rounds apart.
        EXPECT_TRUE(_backend->Started().empty()) << serial;
        EXPECT_TRUE(SpinnerKeys().empty()) << serial;
    }
}

TEST_F(PedigreeProcessorTest, RequestIsASignedGameRequestForTheCat) {
    _pedigree->RequestGetPedigreeCatInfo(42);
    auto request = WaitingFor("/get_cat_info");
    ASSERT_TRUE(request);
    const JsonValue body = BodyOf(*request);
    EXPECT_EQ(MemberNames(body),
              (std::vector<std::string>{"user_id", "signature", "version_info", "data", "protocol"}));
    EXPECT_EQ(body["user_id"].AsString(), kUserId);
    // The text is compared as a whole, so the serial is the single member of the data; the mail
    // requests add a nonce and a time to theirs.
    EXPECT_EQ(body["data"].AsString(), R"({"cat_serial_index":42})");
    EXPECT_EQ(body["protocol"].AsInt(), 24);
    EXPECT_TRUE(SignedByPlayer(body));
    // The protocol number doubles as the spinner key.
    EXPECT_EQ(SpinnerKeys(), (std::set<int32_t>{24}));
}

TEST_F(PedigreeProcessorTest, ReplyFillsTheMainCatAndTheRelativesAndZeroesKittens) {
    Load(42, kPedigree);
    const GameData::OwnedCat* cat = Player().GetPedigreeMainCatInfo();
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->_serial, 42);
    EXPECT_EQ(cat->_gen, 2);
    // The main cat's genes start with "4|2|", which gives grade 4 and breed 2.
    EXPECT_EQ(cat->_grade, 4);
    EXPECT_EQ(cat->_breed, 2);
    EXPECT_EQ(*cat->_parentsList, (std::vector<int32_t>{30, 31}));
    // Child 52 stays in the list although no genes were sent for it. A listed serial therefore
    // need not have an entry in the dictionary, and a lookup can return null.
    EXPECT_EQ(*cat->_childrenList, (std::vector<int32_t>{50, 51, 52}));

    const GameData::OwnedCat* father = Player().GetPedigreeChildCatWithSerial(30);
    ASSERT_NE(father, nullptr);
    EXPECT_EQ(father->_grade, 3);
    EXPECT_EQ(Player().GetPedigreeChildCatWithSerial(31), nullptr) << "a parent without genes has no entry";
    const GameData::OwnedCat* grown = Player().GetPedigreeChildCatWithSerial(50);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->_breed, 5);
    const GameData::OwnedCat* kitten = Player().GetPedigreeChildCatWithSerial(51);
    ASSERT_NE(kitten, nullptr);
    // Genes "1|6|..." were sent for cat 51, but it is also a key of kitten_info. That wins, so its
    // breed is 0 and not 6, and its grade 0 and not 1.
    EXPECT_EQ(kitten->_breed, 0) << "a kitten has every gene slot at 0";
    EXPECT_EQ(kitten->_grade, 0);
    EXPECT_EQ(Player().GetPedigreeChildCatWithSerial(52), nullptr);
    EXPECT_TRUE(SpinnerKeys().empty());
}

TEST_F(PedigreeProcessorTest, NextReplyReplacesTheWholeView) {
    Load(42, kPedigree);
    // The second view is deliberately sparse: no genes, no parents and one relative. Whatever
    // survived from cat 42 would show up.
    Load(30, R"({"result": {"cat_info": {"cat_serial_index": 30, "generation": 0, "genes": "",
                                         "parents": [], "children": [42]},
                           "add_cat_genes_info": {"42": "4|2|3|4|5|6|7|8|9|10|11|12|13"}}})");
    const GameData::OwnedCat* cat = Player().GetPedigreeMainCatInfo();
    EXPECT_EQ(cat->_serial, 30);
    EXPECT_EQ(cat->_grade, 0) << "an empty gene text leaves the cleared genes";
    EXPECT_TRUE(cat->_parentsList->empty());
    EXPECT_EQ(*cat->_childrenList, (std::vector<int32_t>{42}));
    // The first reply left entries for 30, 50 and 51; a count of 1 means they are gone and just 42
    // was added.
    EXPECT_EQ(Player().GetPedigreeChildCatDic().Count(), 1u);
    EXPECT_EQ(Player().GetPedigreeChildCatWithSerial(50), nullptr);
}

TEST_F(PedigreeProcessorTest, ReplyWithoutResultLeavesAnEmptyView) {
    Load(42, kPedigree);
    Load(42, R"({"status": "ok"})");
    const GameData::OwnedCat* cat = Player().GetPedigreeMainCatInfo();
    // The main cat object still exists but is reset to serial 0 with empty lists, so readers
    // should look at the serial and not at the pointer to tell whether a cat is loaded.
    EXPECT_EQ(cat->_serial, 0);
    EXPECT_EQ(cat->_grade, 0);
    EXPECT_TRUE(cat->_parentsList->empty());
    EXPECT_TRUE(cat->_childrenList->empty());
    EXPECT_EQ(Player().GetPedigreeChildCatDic().Count(), 0u);
    EXPECT_TRUE(SpinnerKeys().empty());
}

TEST_F(PedigreeProcessorTest, ErrorReplyShowsItsCodeAndKeepsTheView) {
    Load(42, kPedigree);
    // Asking for cat 77 must not clear the view in advance: cat 42 is still there after the
    // refusal, because the view changes with a successful reply.
    _pedigree->RequestGetPedigreeCatInfo(77);
    ReplyAndStep(WaitingFor("/get_cat_info"), 400, R"({"error_code": 3})");
    EXPECT_EQ(ShownErrorCode(), 3);
    EXPECT_TRUE(SpinnerKeys().empty());
    EXPECT_EQ(Player().GetPedigreeMainCatInfo()->_serial, 42);
}

}  // namespace
}  // namespace Pawmark::Processor
