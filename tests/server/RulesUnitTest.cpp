// The rules that use chance, with a seeded generator, and the small pieces of arithmetic and settings.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "game/network/NetworkGenerator.h"
#include "server/common/DateText.h"
#include "server/config/ServerConfig.h"
#include "server/rules/CatFactory.h"
#include "server/rules/GameRandom.h"
#include "server/rules/OperationShape.h"
#include "server/rules/RuleBook.h"
#include "server/rules/TableEconomy.h"
#include "server/store/SqliteStore.h"
#include "tests/server/ServerHarness.h"

namespace PawmarkServerTest {
namespace {

using PawmarkServer::CatFactory;
using PawmarkServer::Genes;

// A store, the test tables and a seeded generator, with one write transaction open.
class CatFactoryTest : public ::testing::Test {
protected:
    // Each test calls this first, since the pointers below stay null until then and a test may
    // want its own purebred table. That table replaces the default one before the economy is made
    // from the folder, so the economy has no chance to see the default row.
    void Open(const std::string& purebredTable = {}) {
        WriteTestTables(_temp.Path());
        if (!purebredTable.empty()) {
            std::ofstream(_temp.Path() + "/Contents/cat_purebred.json") << purebredTable;
        }
        economy = std::make_unique<PawmarkServer::TableEconomy>(_temp.Path());
        store = std::make_unique<PawmarkServer::SqliteStore>(_temp.Path() + "/ledger.db");
        tx = store->BeginWrite();
        config.growthSeconds = 3600;
        // The context works on the open transaction, so nothing a test draws is committed. The
        // fixed time of 1'000'000 and the growthSeconds of 3600 set above are the two numbers the
        // kitten test adds up to check growthEnd.
        ctx = std::make_unique<PawmarkServer::RuleContext>(
            PawmarkServer::RuleContext{*tx, *economy, random, config, 1'000'000});
    }

    // The parent is handed straight to NewKitten and is not written to the store. Drawing it from
    // a box would use up serials and purebred copies, which the tests count.
    PawmarkServer::Cat Parent(int32_t serial, int32_t generation, const std::string& genes) {
        PawmarkServer::Cat cat;
        cat.serial = serial;
        cat.generation = generation;
        cat.genes = genes;
        return cat;
    }

    // Members are destroyed in reverse order, so the context goes before the transaction it works
    // on, and the transaction before the store that opened it. Keep that order when adding one.
    PawmarkServer::ServerConfig config;
    // The fixed seed makes each run draw the same cats, so the checks on shares below cannot pass
    // in one run and fail in the next.
    PawmarkServer::GameRandom random{20261223};
    std::unique_ptr<PawmarkServer::TableEconomy> economy;
    std::unique_ptr<PawmarkServer::SqliteStore> store;
    std::unique_ptr<PawmarkServer::StoreTransaction> tx;
    std::unique_ptr<PawmarkServer::RuleContext> ctx;

private:
    TempDir _temp;
};

TEST_F(CatFactoryTest, BoxCatGradesFollowTheirShares) {
    // The count of 100000 is above the 20000 draws below, so the purebred kind cannot run out.
    // With the default table its three copies would soon be gone and the share of grade 5 could
    // not be measured.
    Open(
        "[{\"index\":1,\"grade\":5,\"count\":100000,\"pattern\":2,\"eye_color_l\":1,\"eye_color_r\":2,"
        "\"personality\":3,\"name\":\"royal\"}]");
    constexpr int kDraws = 20000;
    std::map<int32_t, int> grades;
    std::set<int32_t> serials;
    for (int i = 0; i < kDraws; ++i) {
        const auto cat = CatFactory::NewBoxCat(*ctx, "owner");
        const Genes genes = CatFactory::ParseGenes(cat.genes);
        grades[genes[0]]++;
        serials.insert(cat.serial);
        EXPECT_EQ(cat.generation, 0);
        EXPECT_EQ(cat.growthEnd, 0);
        EXPECT_EQ(cat.cooltimeIndex, 1);
        ASSERT_GE(genes[1], 1);
        ASSERT_LE(genes[1], 3);  // a fur row
    }
    // A serial handed out twice would collapse in the set and make it smaller than the number of
    // draws.
    EXPECT_EQ(serials.size(), static_cast<size_t>(kDraws));
    EXPECT_EQ(*serials.begin(), 1);  // serials start at 1
    for (int grade = 1; grade <= 5; ++grade) {
        // The shares are percentages. With 20000 draws the standard deviation of a share is at
        // most about 0.35 points, so a tolerance of 1.5 leaves more than four deviations for
        // chance and still notices a changed share.
        const double share = 100.0 * grades[grade] / kDraws;
        EXPECT_NEAR(share, CatFactory::kGradeShares[grade - 1], 1.5) << "grade " << grade;
    }
}

TEST_F(CatFactoryTest, PurebredsTakeTheirRowAndStopAtTheirCount) {
    Open();  // the test tables: one purebred kind with 3 copies
    std::vector<Genes> purebreds;
    // A thousand boxes are far more than needed to meet three purebreds, so the loop also draws on
    // after the last copy has gone. More than three in the list would mean the limit was ignored.
    for (int i = 0; i < 1000; ++i) {
        const Genes genes = CatFactory::ParseGenes(CatFactory::NewBoxCat(*ctx, "owner").genes);
        if (genes[0] == 5) purebreds.push_back(genes);
    }
    ASSERT_EQ(purebreds.size(), 3u);
    for (size_t i = 0; i < purebreds.size(); ++i) {
        const Genes& g = purebreds[i];
        EXPECT_EQ(g[2], 1);                            // the kind
        EXPECT_EQ(g[3], static_cast<int32_t>(i + 1));  // its number within the kind
        EXPECT_EQ(g[4], 2);                            // the kind's pattern
        // Slots 8 and 9 take the left and right eye colours of the row. The row gives them
        // different values, 1 and 2, so swapped slots would show.
        EXPECT_EQ(g[8], 1);
        EXPECT_EQ(g[9], 2);
        EXPECT_EQ(g[10], 3);  // the kind's personality
    }
    // The store's own count has to agree with the cats handed out, because it is what outlives a
    // single draw.
    EXPECT_EQ(tx->PurebredIssued(1), 3);
}

TEST_F(CatFactoryTest, KittensInheritWithRareMutations) {
    Open();
    // One parent has 1 in every slot after the grade and the other has 2, so any other value in
    // those slots can only come from a mutation. The generations 0 and 3 differ to show that the
    // kitten counts from the higher one: 3 + 1 = 4.
    const auto a = Parent(1, 0, "3|1|1|1|1|1|1|1|1|1|1|1|1");
    const auto b = Parent(2, 3, "2|2|2|2|2|2|2|2|2|2|2|2|2");
    constexpr int kKittens = 4000;
    int foreign = 0;
    for (int i = 0; i < kKittens; ++i) {
        const auto kitten = CatFactory::NewKitten(*ctx, "owner", a, b);
        const Genes genes = CatFactory::ParseGenes(kitten.genes);
        EXPECT_TRUE(genes[0] == 3 || genes[0] == 2);
        // Slot 0 is the grade and is checked on its own above, so the count of foreign values
        // covers the twelve slots after it.
        for (int slot = 1; slot < 13; ++slot) {
            if (genes[slot] != 1 && genes[slot] != 2) ++foreign;
        }
        EXPECT_EQ(kitten.generation, 4);
        EXPECT_EQ(kitten.cooltimeIndex, 3);  // min(3 rows, 1 + 4 / 2)
        EXPECT_EQ(kitten.father, 1);
        EXPECT_EQ(kitten.mother, 2);
        EXPECT_EQ(kitten.growthEnd, 1'000'000 + 3600);
    }
    // A mutation draws any row, so only some of the 5 % show as a value neither parent has.
    const double share = 100.0 * foreign / (kKittens * 12);
    // The 4000 kittens have 48000 genes between them, so the bounds allow from 480 to 2400 foreign
    // values. In the fur slot, with three rows, a mutation shows only when it draws row 3, about
    // one time in three.
    EXPECT_GT(share, 1.0);
    EXPECT_LT(share, 5.0);
}

TEST_F(CatFactoryTest, PurebredKittensOnlyFromOneKindWhileCopiesLast) {
    Open();
    // Both royals have grade 5 in slot 0 and kind 1 in slot 2, which makes them purebreds of one
    // kind. Their copy numbers in slot 3 are written by hand and do not count as issued in the
    // store.
    const auto royalA = Parent(1, 0, "5|1|1|1|2|1|1|1|1|2|3|1|1");
    const auto royalB = Parent(2, 0, "5|2|1|2|2|2|2|2|1|2|3|2|2");
    const auto plain = Parent(3, 0, "3|2|3|3|3|3|3|3|3|3|3|2|2");
    std::map<int32_t, int> fromMixed;
    for (int i = 0; i < 200; ++i) {
        fromMixed[CatFactory::ParseGenes(CatFactory::NewKitten(*ctx, "o", royalA, plain).genes)[0]]++;
    }
    // Looking up a grade that was never drawn adds it to the map with a count of 0, so this check
    // also works when the key is missing.
    EXPECT_EQ(fromMixed[5], 0);  // at most A without two purebreds of one kind
    EXPECT_GT(fromMixed[4], 0);
    EXPECT_GT(fromMixed[3], 0);
    int purebred = 0;
    for (int i = 0; i < 200; ++i) {
        const Genes genes = CatFactory::ParseGenes(CatFactory::NewKitten(*ctx, "o", royalA, royalB).genes);
        if (genes[0] == 5) {
            ++purebred;
            EXPECT_EQ(genes[2], 1);
            // The numbers start at 1 although the parents already carry 1 and 2, because the store
            // has issued no copy yet. The mixed litters before this loop must not use one up
            // either, or the first number here would be higher.
            EXPECT_EQ(genes[3], purebred);
        } else {
            EXPECT_EQ(genes[0], 4);
        }
    }
    EXPECT_EQ(purebred, 3);  // the kind's three copies, then A
}

TEST(CooldownRows, ClimbWithGenerationUpToTheLastRow) {
    TempDir temp;
    WriteTestTables(temp.Path());
    const PawmarkServer::TableEconomy economy(temp.Path());
    PawmarkServer::SqliteStore store(temp.Path() + "/ledger.db");
    auto tx = store.BeginWrite();
    PawmarkServer::GameRandom random(1);
    PawmarkServer::ServerConfig config;
    PawmarkServer::RuleContext ctx{*tx, economy, random, config, 0};
    // The row is 1 + generation / 2 in whole numbers, held at the last of the three rows in the
    // test table. Generation 3 gives 1 + 1 = 2, while generation 9 would give 5 and stops at 3.
    const std::vector<std::pair<int32_t, int32_t>> rows = {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {9, 3}};
    for (const auto& [generation, row] : rows)
        EXPECT_EQ(CatFactory::CooldownRowFor(ctx, generation), row) << generation;
}

TEST(RequestShapes, UserIdsPathsAndLedgerOperations) {
    using PawmarkServer::OperationShape;
    // An id has four to ten ASCII letters or digits. The last two cases have five and eight bytes,
    // which fits the length, so they are refused for their non-ASCII bytes alone.
    const std::vector<std::pair<std::string, bool>> ids = {{"abcd", true},
                                                           {"Ab12Cd34Ef", true},
                                                           {"abc", false},
                                                           {"abcdefghijk", false},
                                                           {"", false},
                                                           {"ab_d", false},
                                                           {"ab d", false},
                                                           {"abc\xc3\xa9", false},
                                                           {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", false}};
    for (const auto& [id, valid] : ids) EXPECT_EQ(OperationShape::IsValidUserId(id), valid) << id;

    EXPECT_EQ(PawmarkServer::OperationPath(NetworkProtocolType::CREATE_ACCOUNT), "/auth_create");
    EXPECT_EQ(PawmarkServer::OperationPath(NetworkProtocolType::CHECK_BLOCK_HASH_RESULT),
              "/checking_block_hash_result");
    // The numbers just outside the operations, 0 and 28, give an empty path instead of failing.
    EXPECT_EQ(PawmarkServer::OperationPath(NetworkProtocolType{0}), "");
    EXPECT_EQ(PawmarkServer::OperationPath(NetworkProtocolType{28}), "");

    // Operations 1 to 20 but the login are decided in blocks; the reads and the heartbeat are not.
    for (int32_t number = 0; number <= 28; ++number) {
        const bool ledger = number >= 1 && number <= 20 && number != 2;
        EXPECT_EQ(PawmarkServer::IsLedgerOperation(NetworkProtocolType{number}), ledger) << number;
    }

    // Genes keep one slot per gene type, and bad pieces read as 0.
    EXPECT_EQ(CatFactory::FormatGenes(CatFactory::ParseGenes("5|2|x|4")), "5|2|0|4|0|0|0|0|0|0|0|0|0");
}

// Every operation accepts the data the client's builder makes for it, and refuses an empty object
// unless it carries no data.
TEST(RequestShapes, TheClientsDataOfEveryOperation) {
    using Pawmark::Network::NetworkGenerator;
    using PawmarkServer::OperationShape;
    using DataKind = NetworkGenerator::DataKind;
    // A builder wraps its data as a text inside an outer object. Matches looks at the object
    // within that text, so it is taken out and parsed again here.
    const auto inner = [](const JsonValue& built) {
        return *JsonValue::Parse(NetworkGenerator::GetSignedData(built));
    };
    // The receipt is put together by hand, while the other kinds that carry data come from a
    // builder.
    auto receipt = JsonValue::MakeObject();
    receipt.Set("product_id", "gem.100");
    receipt.Set("transaction_id", "t-1");
    receipt.Set("signature", "c2ln");
    receipt.Set("purchase_time", "2026-12-23 04:00:00");
    size_t checked = 0;
    for (const auto& operation : NetworkGenerator::Operations()) {
        JsonValue data = JsonValue::MakeObject();
        // A new data kind without a case here would keep the empty object. The first two checks
        // after the switch would then contradict each other, one wanting that object accepted and
        // the other refused, so the test fails until the case is added.
        switch (operation.data) {
            case DataKind::None:
                break;
            case DataKind::DefaultCheck:
                data = inner(NetworkGenerator::MakeDefaultCheckData(operation.type));
                break;
            case DataKind::CreateAccount:
                data = inner(NetworkGenerator::MakeCreateAccoundData("abcd1"));
                break;
            case DataKind::SendCatBox:
                data = inner(NetworkGenerator::MakeSendCatBoxData("abcd2"));
                break;
            case DataKind::AddAuction:
                data = inner(NetworkGenerator::MakePetShopAddAuctionData(3, 50, 2));
                break;
            case DataKind::CatAction:
                data = inner(NetworkGenerator::MakeCatActionData(3));
                break;
            case DataKind::CatBreeding:
                data = inner(NetworkGenerator::MakeCatBreedingData(3, 4));
                break;
            case DataKind::Message:
                data = inner(NetworkGenerator::MakeMessageData(5));
                break;
            case DataKind::BuySnack:
                data = inner(NetworkGenerator::MakeBuySnack(2));
                break;
            case DataKind::Purchase:
                data = receipt;
                break;
            case DataKind::CheckingBlockHashResult:
                data = inner(NetworkGenerator::MakeCheckingBlockHashResult("h", "h"));
                break;
        }
        const auto name = PawmarkServer::OperationPath(operation.type);
        EXPECT_TRUE(OperationShape::Matches(operation.type, data)) << name;
        // This holds in both directions: an operation without data must accept the empty object,
        // and one with data must refuse it.
        EXPECT_EQ(OperationShape::Matches(operation.type, JsonValue::MakeObject()),
                  operation.data == DataKind::None)
            << name;
        // An array is refused even by the operations that carry no data, so having no members is
        // not enough to match.
        EXPECT_FALSE(OperationShape::Matches(operation.type, JsonValue::MakeArray())) << name;
        ++checked;
    }
    // Without this count an empty operation list would pass the whole loop unnoticed.
    EXPECT_EQ(checked, 27u);
    // A check text names its own operation only.
    const JsonValue login = inner(NetworkGenerator::MakeDefaultCheckData(NetworkProtocolType::LOGIN));
    EXPECT_FALSE(OperationShape::Matches(NetworkProtocolType::UNREGISTRATION, login));
    EXPECT_FALSE(OperationShape::Matches(NetworkProtocolType{0}, JsonValue::MakeObject()));
}

TEST(DateTexts, UtcSecondsAsTheWireText) {
    using PawmarkServer::FormatDateText;
    EXPECT_EQ(FormatDateText(0), "1970-01-01 00:00:00");
    // The first number is the start of 29 February 2000, a leap day in a century year, and 3661
    // seconds add one hour, one minute and one second.
    EXPECT_EQ(FormatDateText(951782400 + 3661), "2000-02-29 01:01:01");
    EXPECT_EQ(FormatDateText(1798761599), "2026-12-31 23:59:59");
    EXPECT_EQ(FormatDateText(253402300799), "9999-12-31 23:59:59");
    EXPECT_EQ(FormatDateText(INT64_MAX), "9999-12-31 23:59:59");  // stops at the last year
    // The lower end stops at the first day of year 1, so the text keeps its four-digit year for
    // any input.
    EXPECT_EQ(FormatDateText(INT64_MIN), "0001-01-01 00:00:00");
    // The same text as the C library's UTC calendar over the years the server meets.
    for (int64_t seconds = 0; seconds < 4'102'444'800; seconds += 86'413 * 37) {
        const std::time_t time = static_cast<std::time_t>(seconds);
        std::tm parts{};
        gmtime_r(&time, &parts);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
        ASSERT_EQ(FormatDateText(seconds), text) << seconds;
    }
}

TEST(GemArithmetic, WaitPricesAndCommissions) {
    using PawmarkServer::CareRules::WaitPrice;
    // A wait is charged by started steps: 61 seconds at 60 a step are two steps, so 2 * 3 = 6,
    // while 60 seconds are exactly one. A wait that is over, at zero or below, costs nothing.
    EXPECT_EQ(WaitPrice(61, 60, 3), 6u);
    EXPECT_EQ(WaitPrice(60, 60, 3), 3u);
    EXPECT_EQ(WaitPrice(1, 60, 3), 3u);
    EXPECT_EQ(WaitPrice(0, 60, 3), 0u);
    EXPECT_EQ(WaitPrice(-5, 60, 3), 0u);
    EXPECT_EQ(WaitPrice(500, 0, 7), 7u);  // a table without a step charges one step
    // The product does not fit in 64 bits. It has to stop at the highest value, as a wrapped price
    // could come out tiny.
    EXPECT_EQ(WaitPrice(1'000'000'000, 1, UINT64_MAX / 2), UINT64_MAX);

    using PawmarkServer::Gems::Commission;
    EXPECT_EQ(Commission(200, 10), 20u);
    EXPECT_EQ(Commission(99, 10), 9u);  // rounded down: the seller keeps the remainder
    // Multiplying before dividing by 100 would overflow for this price and the next, yet both
    // results have to be exact.
    EXPECT_EQ(Commission(UINT64_MAX, 100), UINT64_MAX);
    EXPECT_EQ(Commission(UINT64_MAX, 10), UINT64_MAX / 10);
    // Plain addition would wrap round to 3 here.
    EXPECT_EQ(PawmarkServer::Gems::AddSaturating(UINT64_MAX - 1, 5), UINT64_MAX);
}

TEST(ServerSettings, FlagsOverTheFileAndVersions) {
    TempDir temp;
    const std::string file = temp.Path() + "/server.json";
    std::ofstream(file)
        << R"({"listen":"0.0.0.0:9000","start_gem":5,"hash_check_probability":0.5,"maintenance":true,
                              "data":")"
        << temp.Path() << R"("})";
    // The flag gives 7 where the file has 5, and it wins although it stands before --config, so
    // the order of the arguments does not decide. The call also mixes both spellings, a value as
    // the next argument and one after an equals sign.
    auto loaded = PawmarkServer::LoadServerConfig({"--start-gem", "7", "--config", file, "--threads=4"});
    ASSERT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.config.listenHost, "0.0.0.0");
    EXPECT_EQ(loaded.config.listenPort, 9000);
    EXPECT_EQ(loaded.config.startGem, 7u);
    EXPECT_EQ(loaded.config.threads, 4);
    EXPECT_TRUE(loaded.config.maintenance);
    EXPECT_DOUBLE_EQ(loaded.config.hashCheckProbability, 0.5);
    // Neither the file nor a flag names a database, so the path is derived from the data folder.
    EXPECT_EQ(loaded.config.db, "sqlite:" + temp.Path() + "/ledger.db");
    EXPECT_EQ(loaded.config.storePublicKey, "");  // no store is trusted unless told

    // Each pair is loaded alone, so its error can only come from that pair. Several values lie one
    // step outside a range, such as 0 and 1025 threads, and 4x checks that a number with text
    // after it is not read as 4.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--nonsense", "1"},
                                               {"--threads", "0"},
                                               {"--hash-check-probability", "2"},
                                               {"--listen", "nohost"},
                                               {"--start-gem", "-1"},
                                               {"--config", temp.Path() + "/missing.json"},
                                               {"--tls-cert", "a.pem"},
                                               {"--threads", "1025"},
                                               {"--threads", "4x"},
                                               {"--block-interval-ms", "0"},
                                               {"--block-interval-ms", "3600001"},
                                               {"--max-blocks-per-heartbeat", "100001"}}) {
        EXPECT_NE(PawmarkServer::LoadServerConfig(bad).error, "") << bad[0] << " " << bad[1];
    }
    // These are values at the ends of the ranges, next to ones refused above, so a limit moved by
    // one fails in one of the two places.
    const auto edges = PawmarkServer::LoadServerConfig(
        {"--block-interval-ms", "3600000", "--max-blocks-per-heartbeat", "1", "--threads", "1024"});
    ASSERT_EQ(edges.error, "");
    EXPECT_EQ(edges.config.blockIntervalMs, 3'600'000);
    EXPECT_EQ(edges.config.maxBlocksPerHeartbeat, 1);
    EXPECT_EQ(edges.config.threads, 1024);
    EXPECT_TRUE(PawmarkServer::LoadServerConfig({"--help"}).showHelp);
    const std::string help = PawmarkServer::ServerHelpText();
    for (const char* flag :
         {"--listen", "--data", "--db", "--block-interval-ms", "--max-blocks-per-heartbeat",
          "--hash-check-probability", "--start-gem", "--start-food", "--growth-seconds",
          "--min-client-version", "--maintenance", "--resource-root", "--store-public-key", "--threads",
          "--seed", "--tls-cert", "--tls-key"}) {
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
    }

    using PawmarkServer::CompareVersions;
    // Parts are compared as numbers and a missing part counts as 0. As text, 1.10.0 would sort
    // before 1.9.3.
    EXPECT_EQ(CompareVersions("1.0.0", "1.0.0"), 0);
    EXPECT_EQ(CompareVersions("1.0", "1.0.0"), 0);
    EXPECT_LT(CompareVersions("0.9.9", "1.0.0"), 0);
    EXPECT_GT(CompareVersions("1.10.0", "1.9.3"), 0);
}

}  // namespace
}  // namespace PawmarkServerTest
