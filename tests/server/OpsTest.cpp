// What an operator runs beside the game: the /metrics scrape, the offline chain check and the online
// backup, against the real binary.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "server/crypto/Signing.h"
#include "tests/server/ServerFixture.h"
#include "tests/support/TestPaths.h"

namespace PawmarkServerTest {
namespace {

namespace fs = std::filesystem;

// Bytes are read unchanged, and a file that cannot be opened gives an empty string rather than an
// error, so callers have to check what they make of the text.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct CommandResult {
    // An exit code lies between 0 and 255, so -1 can only mean that the process did not exit by
    // itself, for instance because a signal ended it.
    int status = -1;
    std::string output;  // standard output and error together
};

// pawmark-server with these arguments, run to its end (no shell in between).
CommandResult RunServerCommand(const std::vector<std::string>& arguments, const std::string& scratch) {
    // The program's own path goes first because execv passes argv as it stands, and by convention
    // argv[0] names the program.
    std::vector<std::string> args = {PawmarkTest::TestPaths::BinaryDir() + "/pawmark-server"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    const std::string outputPath = scratch + "/command-output";
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Each command run with the same scratch directory reuses this file, so O_TRUNC clears
        // what the last one wrote. Output and error are both duplicates of one descriptor and
        // share its offset, so neither overwrites the other.
        const int out = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(out, 2);
        // execv needs a null-terminated array of writable pointers. They point into args, which
        // must not change before the call. If execv fails, _exit ends the child with 127 without
        // running the exit handlers or flushing the buffers it inherited from the test process.
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // Waiting for the child comes before reading the file, so the text is the command's whole
    // output.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(outputPath)};
}

// One scrape, parsed: the families announced by HELP and TYPE, and every sample by its series text
// ("name{labels}"). A line that is not a well-formed sample fails the test.
struct Scrape {
    std::map<std::string, std::string> types;  // family -> type
    std::set<std::string> helped;
    std::map<std::string, double> samples;
    // A series that was not scraped reads as -1, which no count or gauge checked here can be. A
    // test can thus tell an absent series from one at zero, and the lookup adds no entry as
    // std::map's own operator would.
    double operator[](const std::string& series) const {
        const auto found = samples.find(series);
        return found == samples.end() ? -1 : found->second;
    }
};

// Each line is sorted by its prefix: HELP, TYPE, or else a sample. Failures are reported with
// EXPECT, so one bad line does not keep the rest from being parsed.
Scrape Parse(const std::string& text) {
    Scrape scrape;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // rfind with position 0 can match only at the start of the line, which makes it a prefix
        // test.
        if (line.rfind("# HELP ", 0) == 0) {
            // The name starts after the 7 characters of the prefix and runs to the next space: "#
            // HELP a_total Some text" gives "a_total".
            scrape.helped.insert(line.substr(7, line.find(' ', 7) - 7));
        } else if (line.rfind("# TYPE ", 0) == 0) {
            const auto space = line.find(' ', 7);
            scrape.types[line.substr(7, space - 7)] = line.substr(space + 1);
        } else {
            // The value follows the last space, since a label value may hold spaces itself. For
            // example, x_bucket{le="0.5"} 3 is stored as 3 under x_bucket{le="0.5"}.
            const auto space = line.rfind(' ');
            char* end = nullptr;
            // strtod leaves end at the first character it could not use, so anything after the
            // number fails the check below. An empty line has no space and fails too.
            const double value = space == std::string::npos ? 0 : std::strtod(line.c_str() + space + 1, &end);
            EXPECT_TRUE(space != std::string::npos && end != nullptr && *end == '\0' && line[0] != '#')
                << line;
            if (space != std::string::npos) scrape.samples[line.substr(0, space)] = value;
        }
    }
    return scrape;
}

// Anything but "GET" is sent as a POST with an empty body. The client lives for one call, and its
// timeouts turn an endpoint that hangs into a failed result after seconds. The result is empty
// when no reply came, so callers must test it before using it.
httplib::Result MetricsRequest(int port, const std::string& method, const std::string& path) {
    httplib::Client metrics("127.0.0.1", port);
    metrics.set_connection_timeout(5);
    metrics.set_read_timeout(5);
    return method == "GET" ? metrics.Get(path) : metrics.Post(path, "", "text/plain");
}

// A fatal assertion cannot be used in a function that returns a value, so a missing reply is
// reported and then answered with an empty Scrape, in which every lookup gives -1.
Scrape ScrapeMetrics(int port) {
    const auto reply = MetricsRequest(port, "GET", "/metrics");
    EXPECT_TRUE(reply && reply->status == 200);
    if (!reply) return {};
    // This is the content type of the Prometheus text format, which tells a scraper how to read
    // the body.
    EXPECT_EQ(reply->get_header_value("Content-Type"), "text/plain; version=0.0.4; charset=utf-8");
    return Parse(reply->body);
}

// The buckets of a histogram rise to its count.
void ExpectHistogram(const Scrape& scrape, const std::string& name) {
    // Buckets are cumulative: each counts all observations up to its bound, so the numbers may
    // stay level but never fall, as in 2, 5, 5. Starting from 0 also makes a missing first bucket
    // fail, because it reads as -1.
    double previous = 0;
    for (const char* bound : {"0.0005", "0.001", "0.0025", "0.005", "0.01", "0.025", "0.05", "0.1", "0.25",
                              "0.5", "1", "2.5", "5", "10", "+Inf"}) {
        const double bucket = scrape[name + "_bucket{le=\"" + bound + "\"}"];
        EXPECT_GE(bucket, previous) << name << " " << bound;
        previous = bucket;
    }
    // The last bound is +Inf, so previous now holds the bucket that takes in every observation and
    // must equal the count.
    EXPECT_EQ(previous, scrape[name + "_count"]) << name;
    EXPECT_GE(scrape[name + "_sum"], 0) << name;
}

// Builds the key exactly as the sample line spells it, because Scrape looks series up by their
// whole text.
std::string Requests(const std::string& operation) {
    return "pawmark_requests_total{operation=\"" + operation + "\"}";
}

// googletest makes a new fixture object for each test, so the scratch directory and the port are
// never carried over from one test to the next.
class OpsTest : public ServerFixture {
protected:
    // Starts the server with its scrape endpoint on a free loopback port.
    void StartWithMetrics(std::vector<std::string> flags = {}) {
        // Port 0 lets the system pick a free port, so tests can run side by side. The server
        // writes the port it got to the mp file, the only place the test learns it from.
        flags.insert(flags.end(),
                     {"--metrics-listen", "127.0.0.1:0", "--metrics-port-file", scratch.Path() + "/mp"});
        StartServer(std::move(flags));
        // The file is read once, without waiting, so it must be written by the time StartServer
        // returns. A missing or empty file gives 0, which the assertion catches.
        metricsPort = std::atoi(ReadText(scratch.Path() + "/mp").c_str());
        ASSERT_GT(metricsPort, 0);
    }

    TempDir scratch;
    int metricsPort = 0;
};

// Two scrapes are taken around a few known requests, and most checks compare them. That way
// requests made while the fixture starts up do not upset the numbers.
TEST_F(OpsTest, MetricsNameEveryFamilyAndCountRequests) {
    StartWithMetrics();
    const Scrape before = ScrapeMetrics(metricsPort);
    const std::map<std::string, std::string> families = {{"pawmark_requests_total", "counter"},
                                                         {"pawmark_request_errors_total", "counter"},
                                                         {"pawmark_request_duration_seconds", "histogram"},
                                                         {"pawmark_block_make_seconds", "histogram"},
                                                         {"pawmark_block_transactions_total", "counter"},
                                                         {"pawmark_journal_depth", "gauge"},
                                                         {"pawmark_block_height", "gauge"},
                                                         {"pawmark_block_time_seconds", "gauge"},
                                                         {"pawmark_connections", "gauge"}};
    for (const auto& [family, type] : families) {
        // A missing family compares as an empty type and fails with its name, where at() alone
        // would throw and end the test.
        EXPECT_EQ(before.types.count(family) ? before.types.at(family) : "", type) << family;
        EXPECT_EQ(before.helped.count(family), 1u) << family;
    }
    // Asking for at least 0 is a test of presence here, since an absent series reads as -1.
    for (const char* series : {"pawmark_journal_depth", "pawmark_block_height", "pawmark_block_time_seconds",
                               "pawmark_connections", "pawmark_request_duration_seconds_count",
                               "pawmark_request_duration_seconds_sum"}) {
        EXPECT_GE(before[series], 0) << series;
    }
    // The expected value is 0 and not -1: the series has to be there before the first such
    // request.
    EXPECT_EQ(before[Requests("CREATE_ACCOUNT")], 0);

    // Three requests with known results: one that succeeds, one to a path the server does not
    // know, counted under "other", and a login without its fields, counted as an error of LOGIN.
    const Player player = MakeAccount("gauge");
    EXPECT_EQ(client->Post("/no_such_path?x=1", "{}").status, 404);
    EXPECT_EQ(client->Post(NetworkProtocolType::LOGIN, JsonValue::MakeObject()).status, 400);

    const Scrape after = ScrapeMetrics(metricsPort);
    EXPECT_EQ(after[Requests("CREATE_ACCOUNT")], 1);
    // Only a rise is asked for, because the number of heartbeats between the scrapes is not fixed.
    EXPECT_GT(after[Requests("HEART_BEAT")], before[Requests("HEART_BEAT")]);
    EXPECT_EQ(after[Requests("other")], before[Requests("other")] + 1);
    EXPECT_EQ(after["pawmark_request_errors_total{operation=\"other\",code=\"1\"}"], 1);
    EXPECT_EQ(after["pawmark_request_errors_total{operation=\"LOGIN\",code=\"1\"}"], 1);
    // Here -1 is the wanted answer: a request that succeeded must not create an error series with
    // code 0.
    EXPECT_EQ(after["pawmark_request_errors_total{operation=\"CREATE_ACCOUNT\",code=\"0\"}"], -1);
    // Outside paths never make series of their own.
    size_t requestSeries = 0;
    // The comparison adds 1 for each request series. The total must be the same in both scrapes,
    // so that clients calling made-up paths cannot make the set of series grow.
    for (const auto& [series, value] : after.samples) {
        requestSeries += series.rfind("pawmark_requests_total{", 0) == 0;
        EXPECT_EQ(series.find("no_such_path"), std::string::npos);
    }
    EXPECT_EQ(requestSeries, static_cast<size_t>(std::count_if(
                                 before.samples.begin(), before.samples.end(), [](const auto& s) {
                                     return s.first.rfind("pawmark_requests_total{", 0) == 0;
                                 })));

    // The histogram counts every request (three at least since the first scrape); its buckets rise
    // to the count.
    const double count = after["pawmark_request_duration_seconds_count"];
    // The three are the account creation, the 404 and the 400; heartbeats may add more.
    EXPECT_GE(count, before["pawmark_request_duration_seconds_count"] + 3);
    EXPECT_GT(after["pawmark_request_duration_seconds_sum"], before["pawmark_request_duration_seconds_sum"]);
    ExpectHistogram(after, "pawmark_request_duration_seconds");

    // The account's block was counted with its transaction.
    EXPECT_GT(after["pawmark_block_make_seconds_count"], before["pawmark_block_make_seconds_count"]);
    EXPECT_GT(after["pawmark_block_transactions_total"], before["pawmark_block_transactions_total"]);
    ExpectHistogram(after, "pawmark_block_make_seconds");

    // The gauges follow the chain and the client's open connection.
    EXPECT_EQ(after["pawmark_block_height"], client->Blocks().back()["index"].AsLong());
    EXPECT_GE(after["pawmark_block_height"], 1);
    // The margin of two minutes leaves room for a slow machine while still catching a wrong unit
    // or time zone.
    EXPECT_NEAR(after["pawmark_block_time_seconds"], static_cast<double>(std::time(nullptr)), 120);
    EXPECT_GE(after["pawmark_connections"], 1);
    // The account's transaction is in a block by now, so nothing is left waiting in the journal.
    EXPECT_EQ(after["pawmark_journal_depth"], 0);

    // Only GET /metrics is served there.
    const auto other = MetricsRequest(metricsPort, "GET", "/healthz");
    // This one has to be fatal, since the next line reads through the result.
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 404);
    const auto posted = MetricsRequest(metricsPort, "POST", "/metrics");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 405);
    // Request lines are key=value, an outside value holding '=' quoted so that it stays one value.
    client.reset();
    // The log is searched only after the server has exited, when its lines are all written. The
    // text looked for ends at "us=" because the duration differs from run to run.
    ASSERT_EQ(server->Stop(), 0);
    EXPECT_NE(
        server->LogText().find(
            R"(level=info event=request method=POST path="/no_such_path?x=1" user=- status=404 error=1 us=)"),
        std::string::npos)
        << server->LogText();
}

TEST_F(OpsTest, ATakenMetricsPortLeavesTheGameServed) {
    // Another program holds the port; the game must still be served, and the log says why /metrics is not.
    const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
    // The address is zeroed, so the port is 0 and bind picks a free one; getsockname then writes
    // the chosen port back into the same structure.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(holder, 1), 0);
    socklen_t length = sizeof address;
    ::getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length);
    // The port is in network byte order and must be converted before it is printed. The holder
    // stays open until the server has stopped, so the port is taken for the server's whole life.
    const std::string taken = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    StartServer({"--metrics-listen", taken});
    EXPECT_EQ(client->Get("/healthz").status, 200);
    client.reset();
    ASSERT_EQ(server->Stop(), 0);
    ::close(holder);
    EXPECT_NE(server->LogText().find("level=error event=metrics_unavailable listen=" + taken + " reason="),
              std::string::npos)
        << server->LogText();
}

// Rewrites one block of a ledger file with its text changed by edit and its hash made good again, as a
// forger who knows the hash function would; with relink, every later block's link and hash as well.
void Rehash(sqlite3* db, int64_t first, const std::function<void(JsonValue&)>& edit, bool relink) {
    // All rows are read and the query is finalized before the first UPDATE, so the table does not
    // change under an open SELECT.
    std::vector<std::pair<int64_t, std::string>> blocks;
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT idx, info FROM blocks ORDER BY idx", -1, &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW) {
        // SQLite's text pointer is valid only until the next step, so the text is copied into a
        // string at once.
        blocks.emplace_back(sqlite3_column_int64(select, 0),
                            reinterpret_cast<const char*>(sqlite3_column_text(select, 1)));
    }
    sqlite3_finalize(select);
    std::string previous;
    for (auto& [index, text] : blocks) {
        // With first = 2 in a chain of blocks 0 to 4, relink rewrites 2, 3 and 4. Without it only
        // block 2 is rewritten, and block 3 still names the old hash.
        if (index == first || (relink && index > first)) {
            JsonValue info = *JsonValue::Parse(text);
            if (index == first) edit(info);
            // The edited block keeps its own link, because nothing before it has changed. Later
            // blocks take the new hash of the block before them.
            if (index > first) info.Set("prev_hash", previous);
            // text refers to the entry in blocks, so the hash taken at the end of the loop is that
            // of the new text.
            text = info.ToJson();
            sqlite3_stmt* update = nullptr;
            sqlite3_prepare_v2(db, "UPDATE blocks SET info = ?1, hash = ?2 WHERE idx = ?3", -1, &update,
                               nullptr);
            // The hash covers the JSON text exactly as it is stored, so the two columns must be
            // written from the same string.
            const std::string hash = PawmarkServer::Signing::Hash(text);
            sqlite3_bind_text(update, 1, text.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(update, 2, hash.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(update, 3, index);
            ASSERT_EQ(sqlite3_step(update), SQLITE_DONE);
            sqlite3_finalize(update);
        }
        // This runs for untouched blocks as well, which keeps previous right wherever the
        // rewriting begins.
        previous = PawmarkServer::Signing::Hash(text);
    }
}

// A chain with a purchase and an unregistration is built first and verified live and stopped. Each
// tampering is then applied to a copy of its own, and verify must name the block at fault and the
// reason.
TEST_F(OpsTest, VerifyReportsTheHeadOfAGoodChainAndTheBlockThatFailsInATamperedOne) {
    StartServer();
    const Player first = MakeAccount("chain");
    const Player second = MakeAccount("chain");
    // The outcome is kept because its transaction's signature later identifies the block that
    // holds the purchase.
    const Outcome snacks = ExpectDone(first, NetworkProtocolType::BUY_SNACK, [] {
        auto data = JsonValue::MakeObject();
        data.Set("count", 1);
        return data;
    }());
    ExpectDone(second, NetworkProtocolType::UNREGISTRATION, CheckData(NetworkProtocolType::UNREGISTRATION));
    client->PollOnce();
    const JsonValue head = client->Blocks().back();
    // -1 means not found. Block 0 is ruled out too, since the cases below need a block made after
    // the chain began.
    int64_t snackBlock = -1;
    size_t carriedOut = 0;
    for (const auto& block : client->Blocks()) {
        for (const auto& transaction : block["transation_list"].Elements()) {
            ++carriedOut;
            if (transaction["signature"].AsString() == snacks.transaction["signature"].AsString())
                snackBlock = block["index"].AsLong();
        }
    }
    ASSERT_GT(snackBlock, 0);
    // It only reads, so it may run beside the live server.
    const CommandResult live = RunServerCommand({"verify", "--data", server->DataDir()}, scratch.Path());
    EXPECT_EQ(live.status, 0) << live.output;
    client.reset();
    ASSERT_EQ(server->Stop(), 0);
    const std::string ledger = server->DataDir() + "/ledger.db";

    const CommandResult good = RunServerCommand({"verify", "--data", server->DataDir()}, scratch.Path());
    EXPECT_EQ(good.status, 0) << good.output;
    // Blocks are numbered from 0, so a head with index 4 means height=4 and blocks=5. The whole
    // line is compared, including the number of transactions counted above.
    EXPECT_EQ(good.output, "verify ok=true height=" + std::to_string(head["index"].AsLong()) +
                               " head=" + head["hash"].AsString() +
                               " blocks=" + std::to_string(head["index"].AsLong() + 1) +
                               " transactions=" + std::to_string(carriedOut) + "\n");

    struct Tampering {
        const char* name;
        std::function<void(sqlite3*)> apply;
        // The block verify must name, which is not always the one that was changed.
        int64_t failedBlock;
        std::string problem;
    };
    const std::vector<Tampering> cases = {
        {"text edited, hash kept",
         [&](sqlite3* db) {
             // Only the text changes, for example "time":"20 becomes "time":"120, while the hash
             // column keeps its old value.
             const std::string sql =
                 R"(UPDATE blocks SET info = replace(info, '"time":"', '"time":"1') WHERE idx = )" +
                 std::to_string(snackBlock);
             sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
         },
         snackBlock, "does not match its hash"},
        {"block removed",
         [&](sqlite3* db) {
             // The chain then runs 0, 2, and verify must name the number that is absent, not the
             // block found in its place.
             sqlite3_exec(db, "DELETE FROM blocks WHERE idx = 1", nullptr, nullptr, nullptr);
         },
         1, "block 1 is missing"},
        {"block replaced by another well-formed block",
         [&](sqlite3* db) {
             // The changed block agrees with its own hash, so the break shows only in the next
             // one, which still links to the old hash. The unregistration, sent after the purchase
             // was done, provides that next block.
             Rehash(
                 db, snackBlock, [](JsonValue& info) { info.Set("time", "2001-01-01 00:00:00"); }, false);
         },
         snackBlock + 1, "does not link"},
        // Hashes and links all made good again: only the signatures show the change, which the
        // server's own start check does not read.
        {"signed data changed, whole chain rehashed",
         [&](sqlite3* db) {
             Rehash(
                 db, snackBlock,
                 [](JsonValue& info) {
                     for (auto& transaction : info.Member("transation_list").Elements()) {
                         std::string data = transaction["data"].AsString();
                         // The transaction's data is JSON held as a string, so it is edited as
                         // text. The search text is 9 characters long, hence the 9 in replace;
                         // transactions without it stay as they are.
                         const auto at = data.find("\"count\":1");
                         if (at != std::string::npos)
                             transaction.Set("data", data.replace(at, 9, "\"count\":9"));
                     }
                 },
                 true);
         },
         snackBlock, "signature of a transaction of user " + first.id + " does not verify"},
    };
    for (const auto& tampering : cases) {
        SCOPED_TRACE(tampering.name);
        const std::string copy = scratch.Path() + "/tampered.db";
        // Every case starts from the untouched ledger; otherwise the changes would pile up and an
        // earlier one would be reported.
        fs::copy_file(ledger, copy, fs::copy_options::overwrite_existing);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(copy.c_str(), &db), SQLITE_OK);
        tampering.apply(db);
        // A case that touched no row would test nothing, so it stops here.
        ASSERT_GT(sqlite3_total_changes(db), 0);
        sqlite3_close(db);
        const CommandResult refused = RunServerCommand({"verify", "--db", "sqlite:" + copy}, scratch.Path());
        EXPECT_EQ(refused.status, 1) << refused.output;
        // The space after the number matters: without it, block=1 would also match block=12.
        EXPECT_EQ(
            refused.output.rfind("verify ok=false block=" + std::to_string(tampering.failedBlock) + " ", 0),
            0u)
            << refused.output;
        EXPECT_NE(refused.output.find(tampering.problem), std::string::npos) << refused.output;
    }

    const CommandResult missing =
        RunServerCommand({"verify", "--data", scratch.Path() + "/none"}, scratch.Path());
    // A database that cannot be opened gives the same exit status as a broken chain, and only the
    // text tells the two apart.
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("verify ok=false problem=\"cannot open database"), std::string::npos)
        << missing.output;
    EXPECT_FALSE(fs::exists(scratch.Path() + "/none")) << "verify must not create a data directory";
}

// One request is answered but left out of any block, the running server is backed up and then
// killed, and a second server on the copy must finish the request. The last commands check how
// backup refuses bad arguments.
TEST_F(OpsTest, BackupOfARunningServerKeepsItsChainAndItsAnsweredJournal) {
    // No block is made while this server runs, so the answered request stays in the journal.
    StartWithMetrics({"--block-interval-ms", "3600000"});
    const Player player = NewPlayer("copy");
    Ticket ticket;
    ASSERT_EQ(client->CreateAccount(player, &ticket).status, 200);
    // The account creation has been answered and waits in the journal, since the interval of
    // 3600000 ms is an hour.
    EXPECT_EQ(ScrapeMetrics(metricsPort)["pawmark_journal_depth"], 1);
    // Only block 0 exists at this point, so this hash is also the head that the backup must report
    // at height 0.
    const std::string genesis = client->CursorHash();

    const std::string copyDir = scratch.Path() + "/copy";
    // The directory is made beforehand, because backup fails when the target's directory is
    // missing, as checked further down.
    fs::create_directories(copyDir);
    const CommandResult copied = RunServerCommand(
        {"backup", "--data", server->DataDir(), "--to", copyDir + "/ledger.db"}, scratch.Path());
    EXPECT_EQ(copied.status, 0) << copied.output;
    EXPECT_EQ(copied.output.rfind("backup ok=true height=0 head=" + genesis + " ", 0), 0u) << copied.output;
    EXPECT_TRUE(server->Running());
    EXPECT_EQ(client->Get("/healthz").status, 200);
    client.reset();
    // The original is killed, not stopped, and its directory is not given to the second server, so
    // what follows can come only from the copy.
    server->Kill();

    // A server on the copy alone carries the request out: the copy is complete without the original.
    ServerProcess restored(copyDir, scratch.Path() + "/resources");
    // The tables have to be in place before Start. This server is not given the hour-long
    // interval, so it can put the request in a block.
    WriteTestTables(scratch.Path() + "/resources");
    restored.Start();
    GameClient restoredClient(restored.Port(), restored.CaPath());
    // The client starts from the first server's genesis hash and waits on the ticket that server
    // issued, so success shows that the copy carries on the same chain.
    restoredClient.StartFrom(genesis);
    const Outcome outcome = restoredClient.Wait(ticket);
    EXPECT_TRUE(outcome.found && outcome.done) << outcome.transaction.ToJson();
    EXPECT_EQ(restored.Stop(), 0);

    const CommandResult usage = RunServerCommand({"backup", "--data", server->DataDir()}, scratch.Path());
    // Status 2 stands for wrong usage, while a backup that was tried and failed gives 1.
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.output.find("backup needs --to FILE"), std::string::npos);
    const CommandResult nowhere = RunServerCommand(
        {"backup", "--data", server->DataDir(), "--to", scratch.Path() + "/no/dir/ledger.db"},
        scratch.Path());
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_NE(nowhere.output.find("backup ok=false problem="), std::string::npos) << nowhere.output;
    // A copy over the ledger itself, however the path is spelt, would destroy what it copies.
    const CommandResult over = RunServerCommand(
        {"backup", "--data", server->DataDir(), "--to", server->DataDir() + "/../data/./ledger.db"},
        scratch.Path());
    // The target goes up from the data directory and back into it, so it names the ledger under a
    // different spelling. Comparing the two paths as plain text would miss that.
    EXPECT_EQ(over.status, 1);
    EXPECT_NE(over.output.find("would replace the ledger"), std::string::npos) << over.output;
}

}  // namespace
}  // namespace PawmarkServerTest
