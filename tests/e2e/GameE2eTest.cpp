#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "tests/e2e/E2eFixture.h"

namespace PawmarkE2e {
namespace {

bool Contains(const std::vector<int64_t>& values, int64_t value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<int64_t> IntSet(const JsonValue& array) {
    const std::vector<int64_t> values = Ints(array);
    return {values.begin(), values.end()};
}

std::function<bool(const JsonValue&)> TransactionFor(int type, const std::string& role) {
    return [type, role](const JsonValue& event) {
        return event["event"].AsString() == "transaction" && event["type"].AsInt() == type &&
               event["role"].AsString() == role && event["succeeded"].AsBool();
    };
}

// Boxes, feeding and snacks of one player, and the gem refusals the player meets on the way.
TEST_F(E2eTest, BoxesFeedingAndSnacksMoveCatsGemsSatietyAndSnacks) {
    BotProcess& bot = NewBot("alice");
    SignUpAndLogIn(bot, "alice");
    JsonValue state = bot.State();
    EXPECT_EQ(state["gem"].AsLong(), 1000);
    EXPECT_EQ(state["snack"].AsLong(), 3);
    EXPECT_EQ(CatSerials(state), std::vector<int64_t>{0}) << "only the starter cat";

    // The free box gives a cat and starts its timer; a second one is refused by the server.
    RunOk(bot, "free_box");
    const int64_t freeCat = NewCat(state, bot.State());
    ASSERT_GT(freeCat, 0);
    EXPECT_GT(bot.State()["free_box_remain"].AsLong(), 0);
    JsonValue again = bot.Run("free_box");
    EXPECT_EQ(Ints(again["errors"]), std::vector<int64_t>{25}) << again.ToJson();
    RunOk(bot, "expect error 25");
    EXPECT_EQ(CatSerials(bot.State()).size(), 2u);

    // The paid box costs its table price.
    state = bot.State();
    RunOk(bot, "buy_box");
    EXPECT_GT(NewCat(state, bot.State()), 0);
    EXPECT_EQ(bot.State()["gem"].AsLong(), 700);

    RunOk(bot, "buy_snack 2");
    EXPECT_EQ(bot.State()["gem"].AsLong(), 680);
    EXPECT_EQ(bot.State()["snack"].AsLong(), 5);

    // Hunger grows a point a second; one snack gives it back (up to the maximum of 24).
    ASSERT_EQ(bot.Run("wait 6")["result"].AsString(), "completed");
    RunOk(bot, "state");
    const int64_t hungry = FindCat(bot.State(), freeCat)["satiety"].AsLong();
    EXPECT_LT(hungry, 24);
    RunOk(bot, "feed " + std::to_string(freeCat));
    const int64_t fed = FindCat(bot.State(), freeCat)["satiety"].AsLong();
    EXPECT_GT(fed, hungry);
    EXPECT_LE(fed, 24);
    EXPECT_EQ(bot.State()["snack"].AsLong(), 4);

    // Three boxes bought at once: the client's own check passes each (the gems go only when the block
    // comes back), the server carries out two and refuses the third.
    state = bot.State();
    JsonValue three = bot.Run("buy_box 1 3");
    EXPECT_EQ(three["result"].AsString(), "completed") << three.ToJson();
    EXPECT_EQ(Ints(three["errors"]), std::vector<int64_t>{12}) << "not enough gems for the third";
    RunOk(bot, "expect error 12");  // expected, so it does not count against the exit status
    EXPECT_EQ(bot.State()["gem"].AsLong(), 80);
    EXPECT_EQ(CatSerials(bot.State()).size(), CatSerials(state).size() + 2);

    // With 80 gems the client sends neither a box nor 99 snacks.
    EXPECT_EQ(bot.Run("buy_box")["result"].AsString(), "not_sent");
    EXPECT_EQ(bot.Run("buy_snack 99")["result"].AsString(), "not_sent");
    EXPECT_EQ(bot.State()["gem"].AsLong(), 80);
    EXPECT_EQ(bot.Quit(), 0);
}

// Breeding with the other player's registered cat, the owner's fee mail, both paid time reductions,
// near relatives kept out of the partner list, and the kitten's pedigree.
TEST_F(E2eTest, BreedingWithAnotherPlayersCatPaysTheOwnerAndBearsAKittenOfBothParents) {
    BotProcess& amber = NewBot("amber");
    BotProcess& basil = NewBot("basil");
    SignUpAndLogIn(amber, "amber");
    SignUpAndLogIn(basil, "basil");

    const int64_t stud = FreeBoxCat(amber);
    ASSERT_GT(stud, 0);
    RunOk(amber, "breed_register " + std::to_string(stud) + " 50 1");
    EXPECT_TRUE(FindCat(amber.State(), stud)["on_breed_market"].AsBool());
    EXPECT_EQ(amber.State()["gem"].AsLong(), 950) << "the registration fee";

    JsonValue before = basil.State();
    RunOk(basil, "free_box");
    const int64_t mother = NewCat(before, basil.State());
    before = basil.State();
    RunOk(basil, "buy_box");
    const int64_t other = NewCat(before, basil.State());
    ASSERT_GT(mother, 0);
    ASSERT_GT(other, 0);
    RunOk(basil, "market");
    ASSERT_FALSE(FindCat(basil.State(), stud, "breed_market").IsNone());

    before = basil.State();
    JsonValue bred = RunOk(basil, "breed " + std::to_string(mother) + " " + std::to_string(stud));
    EXPECT_EQ(bred["partner"].AsLong(), mother);
    const int64_t kitten = NewCat(before, basil.State());
    ASSERT_GT(kitten, 0);
    JsonValue kittenRecord = FindCat(basil.State(), kitten);
    EXPECT_TRUE(kittenRecord["growing"].AsBool());
    EXPECT_EQ(IntSet(kittenRecord["parents"]), (std::set<int64_t>{mother, stud}));
    EXPECT_EQ(basil.State()["gem"].AsLong(), 650) << "700 less the stud price";
    EXPECT_TRUE(FindCat(basil.State(), mother)["breed_wait"].AsBool());

    // The owner hears of it through the heartbeat, finds the fee in the mail and collects it.
    ASSERT_FALSE(amber.WaitFor(TransactionFor(8, "target")).IsNone()) << "the owner is told";
    ASSERT_EQ(amber.Run("wait_until mail_type 3")["result"].AsString(), "completed");
    const int64_t gemBefore = amber.State()["gem"].AsLong();
    RunOk(amber, "collect type:3");
    EXPECT_EQ(amber.State()["gem"].AsLong(), gemBefore + 45) << "50 less the 10 % commission";
    EXPECT_TRUE(FindCat(amber.State(), stud)["breed_wait"].AsBool());
    EXPECT_FALSE(FindCat(amber.State(), stud)["on_breed_market"].AsBool());

    // Paying to end the breeding wait and the kitten's growth.
    JsonValue waitReduced = RunOk(basil, "breed_wait_reduce " + std::to_string(mother));
    EXPECT_EQ(waitReduced["price"].AsLong(), 5);
    EXPECT_FALSE(FindCat(basil.State(), mother)["breed_wait"].AsBool());
    EXPECT_EQ(basil.State()["gem"].AsLong(), 645);
    JsonValue growthReduced = RunOk(basil, "growth_reduce " + std::to_string(kitten));
    EXPECT_EQ(growthReduced["price"].AsLong(), 60) << "an hour at 10 gems per started 10 minutes";
    kittenRecord = FindCat(basil.State(), kitten);
    EXPECT_TRUE(kittenRecord["growing"].AsBool()) << "grown but not yet confirmed";
    EXPECT_EQ(kittenRecord["growth_remain"].AsLong(), 0);
    RunOk(basil, "growth_done " + std::to_string(kitten));
    EXPECT_FALSE(FindCat(basil.State(), kitten)["growing"].AsBool());

    // The stud comes back to the market; its own kitten is a near relative and is not offered.
    RunOk(amber, "breed_wait_reduce " + std::to_string(stud));
    RunOk(amber, "breed_register " + std::to_string(stud) + " 50 1");
    RunOk(basil, "market");
    JsonValue partners = RunOk(basil, "partners " + std::to_string(stud));
    EXPECT_TRUE(Contains(Ints(partners["near"]), kitten)) << partners.ToJson();
    EXPECT_FALSE(Contains(Ints(partners["candidates"]), kitten)) << partners.ToJson();
    EXPECT_TRUE(Contains(Ints(partners["candidates"]), other)) << partners.ToJson();
    EXPECT_TRUE(Contains(Ints(partners["candidates"]), mother)) << partners.ToJson();
    JsonValue refused = basil.Run("breed " + std::to_string(kitten) + " " + std::to_string(stud));
    EXPECT_EQ(refused["result"].AsString(), "not_offered") << refused.ToJson();
    RunOk(amber, "breed_cancel " + std::to_string(stud));
    EXPECT_FALSE(FindCat(amber.State(), stud)["on_breed_market"].AsBool());

    // The pedigree shows both parents of the kitten.
    RunOk(basil, "pedigree " + std::to_string(kitten));
    const JsonValue pedigree = basil.State()["pedigree"];
    EXPECT_EQ(pedigree["serial"].AsLong(), kitten);
    EXPECT_EQ(IntSet(pedigree["parents"]), (std::set<int64_t>{mother, stud}));
}

// A pet-shop sale bought by one player, the seller paid by mail, and a second buyer with an old list
// refused.
TEST_F(E2eTest, PetShopSaleIsBoughtOnceAndTheSellerCollectsTheProceeds) {
    BotProcess& sally = NewBot("sally");
    BotProcess& andy = NewBot("andy");
    BotProcess& bella = NewBot("bella");
    SignUpAndLogIn(sally, "sally");
    SignUpAndLogIn(andy, "andy");
    SignUpAndLogIn(bella, "bella");

    const int64_t offer = FreeBoxCat(sally);
    ASSERT_GT(offer, 0);
    RunOk(sally, "sell " + std::to_string(offer) + " 100 1");
    EXPECT_TRUE(FindCat(sally.State(), offer).IsNone()) << "the cat left for the shop";
    EXPECT_FALSE(FindCat(sally.State(), offer, "shop_my").IsNone());
    EXPECT_EQ(sally.State()["gem"].AsLong(), 970) << "the registration fee";

    RunOk(andy, "shop");
    RunOk(bella, "shop");
    ASSERT_FALSE(FindCat(andy.State(), offer, "shop_user").IsNone());
    ASSERT_FALSE(FindCat(bella.State(), offer, "shop_user").IsNone());

    RunOk(andy, "buy " + std::to_string(offer));
    EXPECT_FALSE(FindCat(andy.State(), offer).IsNone());
    EXPECT_EQ(andy.State()["gem"].AsLong(), 900);

    // The other buyer's list still shows the cat; the server refuses the late purchase and the
    // player is told that someone was faster.
    JsonValue late = bella.Run("buy " + std::to_string(offer));
    ASSERT_EQ(late["refused"].Count(), 1u) << late.ToJson();
    const int64_t code = late["refused"][0].AsLong();
    EXPECT_TRUE(code == 5 || code == 14) << "sold already: " << code;
    EXPECT_EQ(late["notices"].Count() + late["errors"].Count(), 1u) << late.ToJson();
    EXPECT_TRUE(FindCat(bella.State(), offer).IsNone());
    EXPECT_EQ(bella.State()["gem"].AsLong(), 1000);

    ASSERT_FALSE(sally.WaitFor(TransactionFor(5, "target")).IsNone()) << "the seller is told";
    ASSERT_EQ(sally.Run("wait_until mail_type 2")["result"].AsString(), "completed");
    RunOk(sally, "collect type:2");
    EXPECT_EQ(sally.State()["gem"].AsLong(), 970 + 95) << "100 less the 5 % commission";
    EXPECT_EQ(sally.State()["received"].Count(), 0u);

    // An offer withdrawn brings the cat home; the registration fee stays spent.
    JsonValue before = sally.State();
    RunOk(sally, "buy_box");
    const int64_t second = NewCat(before, sally.State());
    ASSERT_GT(second, 0);
    RunOk(sally, "sell " + std::to_string(second) + " 80 2");
    EXPECT_TRUE(FindCat(sally.State(), second).IsNone());
    RunOk(sally, "sell_cancel " + std::to_string(second));
    EXPECT_FALSE(FindCat(sally.State(), second).IsNone());
    EXPECT_TRUE(FindCat(sally.State(), second, "shop_my").IsNone());
    EXPECT_EQ(sally.State()["gem"].AsLong(), 970 + 95 - 300 - 30);
}

// A gift box reaches the other player as mail and opens as a cat; the sender deletes the sent mail;
// gifts to an unknown id and to oneself are refused.
TEST_F(E2eTest, GiftBoxArrivesAsMailAndOpensAsACat) {
    BotProcess& gina = NewBot("gina");
    BotProcess& hugo = NewBot("hugo");
    SignUpAndLogIn(gina, "gina");
    SignUpAndLogIn(hugo, "hugo");

    RunOk(gina, "gift hugo");
    EXPECT_EQ(gina.State()["gem"].AsLong(), 700);

    ASSERT_FALSE(hugo.WaitFor(TransactionFor(12, "target")).IsNone()) << "the receiver is told";
    ASSERT_EQ(hugo.Run("wait_until mail_type 1")["result"].AsString(), "completed");
    const JsonValue mail = hugo.State()["received"][0];
    EXPECT_EQ(mail["from"].AsString(), "gina");
    const JsonValue before = hugo.State();
    RunOk(hugo, "collect type:1");
    EXPECT_GT(NewCat(before, hugo.State()), 0) << "the present opened as a cat";
    EXPECT_EQ(hugo.State()["received"].Count(), 0u);

    RunOk(gina, "mail");
    ASSERT_EQ(gina.State()["sent"].Count(), 1u);
    EXPECT_EQ(gina.State()["sent"][0]["to"].AsString(), "hugo");
    JsonValue deleted = RunOk(gina, "delete_sent first");
    EXPECT_EQ(gina.State()["sent"].Count(), 0u);
    EXPECT_EQ(deleted["notices"].Count(), 1u) << deleted.ToJson();

    // Both refusals come back in a block and are shown as notices.
    const JsonValue unknown = gina.Run("gift nobody42");
    EXPECT_EQ(Ints(unknown["refused"]), std::vector<int64_t>{3}) << unknown.ToJson();
    EXPECT_EQ(unknown["notices"].Count(), 1u) << unknown.ToJson();
    const JsonValue self = gina.Run("gift gina");
    EXPECT_EQ(Ints(self["refused"]), std::vector<int64_t>{16}) << self.ToJson();
    EXPECT_EQ(self["notices"].Count(), 1u) << self.ToJson();
    EXPECT_EQ(gina.State()["gem"].AsLong(), 700) << "refused gifts cost nothing";
}

// Gems bought in the sandbox store are credited once the server has verified the receipt; the
// account can then be deleted, after which its id is free again.
TEST_F(E2eTest, GemPurchaseIsCreditedAndUnregistrationFreesTheId) {
    BotProcess& ivan = NewBot("ivan");
    SignUpAndLogIn(ivan, "ivan");
    RunOk(ivan, "buy_gem 2");
    EXPECT_EQ(ivan.State()["gem"].AsLong(), 1550);
    EXPECT_FALSE(ivan.WaitFor(TransactionFor(18, "sender"), 1).IsNone());

    // Log-out forgets the account on the device; the typed id and key bring it back.
    const std::string keyFile = ivan.DataDir() + "/tabby-vale.dat";
    const std::string key = ReadText(keyFile);
    ASSERT_FALSE(key.empty());
    RunOk(ivan, "logout");
    EXPECT_EQ(ivan.State()["scene"].AsString(), "TitleScene");
    EXPECT_FALSE(std::filesystem::exists(keyFile));
    RunOk(ivan, "login ivan " + key);
    EXPECT_EQ(ivan.State()["scene"].AsString(), "MainScene");
    EXPECT_EQ(ivan.State()["gem"].AsLong(), 1550);
    EXPECT_EQ(ReadText(keyFile), key);
    EXPECT_EQ(ReadText(ivan.DataDir() + "/user-id.dat"), "ivan");

    RunOk(ivan, "unregister");
    EXPECT_FALSE(std::filesystem::exists(keyFile));
    EXPECT_EQ(ivan.State()["scene"].AsString(), "TitleScene");
    EXPECT_EQ(ivan.Run("login")["result"].AsString(), "invalid") << "the account files are gone";
    const JsonValue again = ivan.Run("signup ivan");
    EXPECT_EQ(again["result"].AsString(), "completed");
    EXPECT_TRUE(again["account_saved"].AsBool());
}

// The server going away in the middle of a game: the request fails with the transport's reason and the
// error popup, and the spinner is released.
TEST_F(E2eTest, ServerStoppedMidGameShowsTheTimeOutErrorAndClearsTheSpinner) {
    BotProcess& jack = NewBot("jack");
    SignUpAndLogIn(jack, "jack");
    _server->Kill();
    JsonValue done = jack.Run("buy_snack 1");
    EXPECT_EQ(done["result"].AsString(), "failed") << done.ToJson();
    EXPECT_EQ(done["message"].AsString().rfind("network error: ", 0), 0u) << done.ToJson();
    EXPECT_FALSE(jack.Events("network_error").empty());
    EXPECT_TRUE(Contains(Ints(done["errors"]), -1)) << done.ToJson();
    const std::vector<JsonValue> spinner = jack.Events("spinner");
    ASSERT_FALSE(spinner.empty());
    EXPECT_EQ(spinner.back()["keys"].Count(), 0u);
    EXPECT_EQ(jack.State()["snack"].AsLong(), 3) << "nothing was bought";
}

// Every heartbeat reply orders a block hash: the client hashes the block as the server does and
// reports it, and the server finds no mismatch.
class HashCheckE2eTest : public E2eTest {
protected:
    void SetUp() override {
        _hashCheckProbability = "1";
        E2eTest::SetUp();
    }
};

TEST_F(HashCheckE2eTest, HashOrdersAreAnsweredWithTheServersOwnHashes) {
    BotProcess& lena = NewBot("lena");
    SignUpAndLogIn(lena, "lena");
    RunOk(lena, "free_box");
    ASSERT_EQ(lena.Run("wait 1")["result"].AsString(), "completed");
    const std::string log = _server->LogText();
    size_t answers = 0;
    for (size_t at = log.find("/checking_block_hash_result"); at != std::string::npos;
         at = log.find("/checking_block_hash_result", at + 1)) {
        ++answers;
    }
    EXPECT_GE(answers, 3u) << log;
    EXPECT_EQ(log.find("mismatch"), std::string::npos) << log;
}

// A script file runs to its end; the exit status and the last event count the commands that failed.
// A refused manual login is the login popup's own message, not an error popup, and the typed key is
// never echoed.
TEST_F(E2eTest, ScriptFileRunsToItsEndAndCountsWhatFailed) {
    const std::string script = _dir.Path() + "/kate.bot";
    std::ofstream(script) << "feed 1  # the title screen has no cats to feed\n"
                             "login nobody1 c2VjcmV0a2V5  # no such account\n"
                             "signup kate\n"
                             "\n"
                             "login\n"
                             "buy_gem 1  # at once, while the store may still be starting\n"
                             "expect gem == 1100\n"
                             "expect cats == 5\n"
                             "wait_until snack > 10 timeout 0.5\n";
    BotProcess& kate = NewBot("kate", script);
    EXPECT_EQ(kate.WaitExit(), 1);
    std::vector<std::string> results;
    for (const JsonValue& done : kate.Events("done")) results.push_back(done["result"].AsString());
    EXPECT_EQ(results, (std::vector<std::string>{"invalid", "failed", "completed", "skipped", "completed",
                                                 "completed", "completed", "failed", "timeout"}));
    EXPECT_EQ(kate.Events("done")[1]["errors"].Count(), 0u) << "no error popup for an unknown account";
    const std::vector<JsonValue> ends = kate.Events("end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["failed"].AsInt(), 4);
    for (const JsonValue& command : kate.Events("command")) {
        EXPECT_EQ(command["text"].AsString().find("c2VjcmV0a2V5"), std::string::npos) << command.ToJson();
    }
}

}  // namespace
}  // namespace PawmarkE2e
