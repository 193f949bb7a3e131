/*
 * Runs the server binary as a child process and talks to it over HTTPS as a game client would.
 * Start returns once the port file is written and the health check answers. An accepted request
 * can yield a ticket: its signature, and how many tickets that signature had before. Heartbeats
 * collect the transactions of new blocks by signature, and Wait picks the one belonging to the
 * ticket. The first heartbeat only sets the position to read from, so it has to come before a
 * request whose result is awaited.
 */
#include "tests/server/ServerHarness.h"

#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "game/common/NetworkConstants.h"
#include "game/network/NetworkGenerator.h"
#include "server/common/DateText.h"
#include "server/crypto/Signing.h"
#include "server/rules/OperationShape.h"
#include "tests/support/TestPaths.h"

namespace PawmarkServerTest {
namespace {

using Pawmark::Common::NetworkConstants;
using Pawmark::Network::NetworkGenerator;

// A file that does not exist reads as an empty text. Start relies on this while it waits for the
// port file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // function returns.
    std::ofstream(path, std::ios::binary) << text;
}

std::string BinaryDir() {
    return PawmarkTest::TestPaths::BinaryDir();
}

}  // namespace

TempDir::TempDir() {
    // mkdtemp writes the chosen name over the six X characters, so it needs a string it may
    // change, and the path is taken from it afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "pawmark-server-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    _path = pattern;
}

TempDir::~TempDir() {
    // With an error code the removal does not throw on a file system error, which in a destructor
    // would end the whole test program.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

// The tests depend on these numbers: a box price of 100, three copies of the purebred kind, three
// cooldown rows and the fees. Changing one here changes results expected elsewhere.
void WriteTestTables(const std::string& root) {
    const std::string dir = root + "/Contents";
    std::filesystem::create_directories(dir);
    // Builds an array with indexes from 1 to count. The extra members are pasted in as they stand,
    // so they must begin with a comma: the first eye colour row becomes
    // {"index":1,"grade":1,"name":"n1","image":"e"}.
    auto rows = [](const char* extra, int count) {
        std::string text = "[";
        for (int i = 1; i <= count; ++i) {
            if (i > 1) text += ",";
            text += "{\"index\":" + std::to_string(i) + ",\"grade\":1,\"name\":\"n" + std::to_string(i) +
                    "\"" + extra + "}";
        }
        return text + "]";
    };
    WriteFile(dir + "/cattributes_fur.json", rows(",\"modeling\":\"m\"", 3));
    WriteFile(dir + "/cattributes_base_color.json", rows(",\"color\":\"1,2,3\"", 4));
    WriteFile(dir + "/cattributes_pattern.json", rows(",\"image\":\"p\"", 5));
    WriteFile(dir + "/cattributes_pattern_color.json", rows(",\"category2\":\"c\",\"color\":\"1,2,3\"", 4));
    WriteFile(dir + "/cattributes_eye_color.json", rows(",\"image\":\"e\"", 3));
    WriteFile(dir + "/cattributes_accessory.json", rows(",\"modeling\":\"a\",\"image\":\"a\"", 2));
    WriteFile(dir + "/cattributes_personality.json", rows(",\"sound\":\"s\"", 3));
    WriteFile(dir + "/cattributes_grade.json", "[]");
    WriteFile(dir + "/cat_purebred.json",
              "[{\"index\":1,\"grade\":5,\"count\":3,\"pattern\":2,\"eye_color_l\":1,\"eye_color_r\":2,"
              "\"personality\":3,\"name\":\"royal\"}]");
    WriteFile(dir + "/cat_satietytime.json", "[{\"satiety_time_sec\":3600}]");
    WriteFile(dir + "/shop_luckybox.json",
              "[{\"index\":1,\"name\":\"paid\",\"buy_value\":100,\"timer_cat_box_minute\":0},"
              "{\"index\":2,\"name\":\"free\",\"buy_value\":0,\"timer_cat_box_minute\":60}]");
    WriteFile(
        dir + "/shop_geminfo.json",
        "[{\"index\":1,\"price\":\"$1\",\"product_id\":\"gem_small\",\"gem_amount\":500,\"ui_image\":\"g\","
        "\"name\":\"small\"}]");
    WriteFile(
        dir + "/shop_commission.json",
        "[{\"breed_registration_fee\":20,\"breed_commission_percent\":10,\"petshop_registration_fee\":30,"
        "\"petshop_commission_percent\":10}]");
    WriteFile(dir + "/breed_cooldown.json",
              "[{\"index\":1,\"cooldown_name\":\"a\",\"cooldown_time_sec\":600},"
              "{\"index\":2,\"cooldown_name\":\"b\",\"cooldown_time_sec\":1200},"
              "{\"index\":3,\"cooldown_name\":\"c\",\"cooldown_time_sec\":2400}]");
    WriteFile(dir + "/breed_cooldown_reduce.json", "[{\"reduce_time_sec\":60,\"reduce_time_value\":2}]");
    WriteFile(dir + "/cat_feed.json", "[{\"satiety_value\":6,\"feed_buy_value\":5}]");
    WriteFile(dir + "/kitten_growth_reduce.json", "[{\"reduce_time_sec\":60,\"reduce_time_value\":3}]");
}

ServerProcess::ServerProcess(std::string dataDir, std::string resourceRoot, std::vector<std::string> flags)
    : _dataDir(std::move(dataDir)), _resourceRoot(std::move(resourceRoot)), _flags(std::move(flags)) {}

ServerProcess::~ServerProcess() {
    // A test that fails or throws before stopping the server would otherwise leave the process
    // running.
    if (_pid > 0) Kill();
}

void ServerProcess::Start() {
    const std::string portFile = _dataDir + "/port";
    std::filesystem::create_directories(_dataDir);
    // After a restart on the same folder the old port file is still there. Left in place, it would
    // send the probe below to the previous port.
    std::filesystem::remove(portFile);
    // Port 0 lets the system pick a free port, so tests can run side by side, and the port file
    // tells which one it was. The short block interval keeps the waits for a result brief.
    std::vector<std::string> args = {BinaryDir() + "/pawmark-server",
                                     "--listen",
                                     "127.0.0.1:0",
                                     "--data",
                                     _dataDir,
                                     "--resource-root",
                                     _resourceRoot,
                                     "--port-file",
                                     portFile,
                                     "--block-interval-ms",
                                     "50",
                                     "--hash-check-probability",
                                     "0",
                                     "--seed",
                                     "7"};
    args.insert(args.end(), _flags.begin(), _flags.end());
    const std::string logPath = _dataDir + "/server.log";
    _pid = ::fork();
    if (_pid == 0) {
        // Opening for append keeps the output of earlier starts on the same data folder, so
        // LogText covers them all.
        const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ::dup2(log, 1);
        ::dup2(log, 2);
        // The pointers lead into args, which must stay unchanged until execv, and the list has to
        // end with a null pointer. If execv fails, the child leaves through _exit, so it does not
        // run the exit handlers copied from the test program.
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // Checking without blocking notices a server that died at once, so its log is reported
        // without waiting out the 20 seconds. The child is reaped by then, so the id is cleared to
        // keep a later Kill from hitting another process that got the same number.
        if (::waitpid(_pid, &status, WNOHANG) == _pid) {
            _pid = -1;
            throw std::runtime_error("pawmark-server exited at start: " + LogText());
        }
        const std::string text = ReadFile(portFile);
        // A port read while the file is half written does no harm: the probe gets no healthy
        // answer and the next round reads the file again.
        if (!text.empty()) {
            _port = std::atoi(text.c_str());
            GameClient probe(_port, CaPath());
            if (probe.Get("/healthz").status == 200) return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The process id is kept here, so the destructor still ends a server that hangs.
    throw std::runtime_error("pawmark-server did not start: " + LogText());
}

// Waits for the exit without a time limit. Returns the exit code, or 128 plus the signal number
// when a signal ended the process, so SIGKILL gives 137. Without a running process the result is
// -1, which makes a second call harmless.
int ServerProcess::Stop(int signal) {
    if (_pid <= 0) return -1;
    ::kill(_pid, signal);
    int status = 0;
    ::waitpid(_pid, &status, 0);
    _pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// SIGKILL cannot be caught, so the server gets no chance to finish its work, as in a crash.
void ServerProcess::Kill() {
    Stop(SIGKILL);
}

// Only sends the signal. The process still counts as running and has to be reaped by Stop or Kill.
void ServerProcess::Signal(int signal) {
    if (_pid > 0) ::kill(_pid, signal);
}

std::string ServerProcess::LogText() const {
    return ReadFile(_dataDir + "/server.log");
}

// The counter is shared by the whole test program, so ids do not repeat within it, even across
// threads. A user id needs four to ten letters or digits: "cat" with the first number just reaches
// four, and a long prefix leaves less room.
Player NewPlayer(const std::string& prefix) {
    static std::atomic<int> counter{0};
    const auto keys = PawmarkServer::Signing::GenerateKeyPair();
    return {prefix + std::to_string(++counter), keys.privateKey, keys.publicKey};
}

GameClient::GameClient(int port, const std::string& caPath)
    : _client(std::make_unique<httplib::SSLClient>("localhost", port)) {
    // The server's certificate is verified against this CA and for the name localhost, which is
    // why the client connects by name and not by address.
    _client->set_ca_cert_path(caPath.c_str());
    _client->enable_server_certificate_verification(true);
    _client->set_keep_alive(true);
    _client->set_tcp_nodelay(true);
    _client->set_connection_timeout(10, 0);
    _client->set_read_timeout(20, 0);
}

// Deleting the held client needs its complete type, which httplib.h provides here.
GameClient::~GameClient() = default;

namespace {
Reply ToReply(const httplib::Result& result) {
    Reply reply;
    // A failed connection gives a default Reply, so callers see it as a status other than 200 and
    // not as an exception.
    if (!result) return reply;
    reply.status = result->status;
    reply.statusHeader = result->get_header_value("STATUS");
    reply.body = result->body;
    if (auto parsed = JsonValue::Parse(result->body)) reply.json = std::move(*parsed);
    return reply;
}
}  // namespace

Reply GameClient::Post(const std::string& path, const std::string& body) {
    return ToReply(_client->Post(path.c_str(), body, "application/json"));
}

Reply GameClient::Post(NetworkProtocolType operation, const JsonValue& body) {
    return Post(std::string(PawmarkServer::OperationPath(operation)), body.ToJson());
}

Reply GameClient::Get(const std::string& path) {
    return ToReply(_client->Get(path.c_str()));
}

Ticket GameClient::MakeTicket(const std::string& signature) {
    // The first ticket for a signature gets occurrence 0, the next one 1. Call this once for each
    // accepted request: counting a refused one would leave later tickets waiting for a block entry
    // that never comes.
    return {signature, _sent[signature]++};
}

Reply GameClient::CreateAccount(const Player& player, Ticket* ticket) {
    const JsonValue data = NetworkGenerator::MakeCreateAccoundData(player.id);
    // The signature covers the text inside data, not the whole body, so the version can be added
    // afterwards without breaking it.
    const std::string signature =
        PawmarkServer::Signing::Sign(player.privateKey, NetworkGenerator::GetSignedData(data));
    Reply reply = Post(NetworkProtocolType::CREATE_ACCOUNT,
                       WithVersion(NetworkGenerator::MakeCreateAccount(player.publicKey, data, signature)));
    if (ticket != nullptr && reply.status == 200) *ticket = MakeTicket(signature);
    return reply;
}

// The data is taken as text and not as a JSON value, so a test can sign something that does not
// parse.
JsonValue SignedBody(const Player& player, NetworkProtocolType operation, const std::string& data) {
    auto wrapped = JsonValue::MakeObject();
    wrapped.Set(NetworkConstants::JSON_KEY_DATA, data);
    return NetworkGenerator::MakeSignedGameRequest(operation, wrapped, player.id, player.privateKey,
                                                   &PawmarkServer::Signing::Sign);
}

Reply GameClient::SignedText(const Player& player, NetworkProtocolType operation, const std::string& data,
                             Ticket* ticket) {
    std::string text = data;
    // A nonce and a time are added only where the operation needs them and the data is an object
    // without a nonce. Broken JSON, or a nonce the test chose itself, goes out exactly as given.
    if (PawmarkServer::OperationShape::NeedsFreshness(operation)) {
        const auto inner = JsonValue::Parse(data);
        if (inner && inner->IsObject() && !inner->Contains(PawmarkServer::SIGNED_NONCE_KEY))
            text = FreshText(data);
    }
    // The body is kept because the ticket needs the signature that was really sent, and added
    // freshness makes it differ from a signature over the caller's data.
    const JsonValue body = SignedBody(player, operation, text);
    Reply reply = Post(operation, WithVersion(body));
    if (ticket != nullptr && reply.status == 200) {
        *ticket = MakeTicket(body[NetworkConstants::JSON_KEY_SIGNATURE].AsString());
    }
    return reply;
}

Reply GameClient::Signed(const Player& player, NetworkProtocolType operation, const JsonValue& inner,
                         Ticket* ticket) {
    return SignedText(player, operation, inner.ToJson(), ticket);
}

Reply GameClient::Heartbeat(const std::string& lastBlockHash, const std::string& lastCheckingBlockHash) {
    const JsonValue body = NetworkGenerator::MergeResponseData(
        NetworkGenerator::MakeHeartBeat(lastBlockHash, lastCheckingBlockHash),
        NetworkProtocolType::HEART_BEAT);
    return Post(NetworkProtocolType::HEART_BEAT, WithVersion(body));
}

JsonValue GameClient::WithVersion(JsonValue body) const {
    body.Set(NetworkConstants::JSON_KEY_VERSION, version);
    return body;
}

void GameClient::PollOnce() {
    const Reply reply = Heartbeat(_cursor);
    if (reply.status != 200) throw std::runtime_error("heartbeat failed: " + reply.body);
    // The first heartbeat only notes where the chain stands. Blocks up to that point are skipped,
    // so a result from before it is not found later.
    if (_cursor.empty()) {
        _cursor = _start = reply.json["last_block_hash"].AsString();
        return;
    }
    for (const auto& block : reply.json["block_list"].Elements()) {
        for (const auto* list : {"transation_list", "excepted_transation_list"}) {
            // A transaction does not say itself whether it succeeded, so the name of its list is
            // stored with it.
            const bool done = std::string(list) == "transation_list";
            for (const auto& tx : block[list].Elements()) {
                // Entries are appended in the order they are read, so the position in this list is
                // what a ticket's occurrence refers to.
                _seen[tx["signature"].AsString()].emplace_back(done, tx);
            }
        }
        _blocks.push_back(block);
    }
    // The cursor moves only after the blocks are stored, so the next heartbeat continues behind
    // them.
    _cursor = reply.json["last_block_hash"].AsString();
}

Outcome GameClient::Wait(const Ticket& ticket, double seconds) {
    if (_cursor.empty()) PollOnce();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        const auto found = _seen.find(ticket.signature);
        // Occurrence 1 needs two entries under the signature. With only the first one there, the
        // wait goes on instead of returning the earlier result.
        if (found != _seen.end() && found->second.size() > ticket.occurrence) {
            const auto& [done, tx] = found->second[ticket.occurrence];
            return {true, done, tx};
        }
        // The deadline is checked after the lookup, so a result already collected is returned even
        // with a wait of zero seconds. Running out of time gives a default Outcome.
        if (std::chrono::steady_clock::now() > deadline) return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        PollOnce();
    }
}

Outcome GameClient::Apply(const Player& player, NetworkProtocolType operation, const JsonValue& inner) {
    // The position has to be known before sending. Otherwise a quick block could hold the request
    // before the first heartbeat, which would skip it.
    if (_cursor.empty()) PollOnce();
    Ticket ticket;
    const Reply reply = operation == NetworkProtocolType::CREATE_ACCOUNT
                            ? CreateAccount(player, &ticket)
                            : Signed(player, operation, inner, &ticket);
    // A request refused at once gets no ticket, so there is nothing to wait for. The reply is put
    // into the outcome so that a failing assertion can print it.
    if (reply.status != 200) {
        Outcome outcome;
        outcome.transaction.Set("direct_reply", reply.json);
        return outcome;
    }
    return Wait(ticket);
}

std::string FreshText(const std::string& data, const std::string& time) {
    auto wrapped = JsonValue::MakeObject();
    wrapped.Set(NetworkConstants::JSON_KEY_DATA, data);
    // A test can pass its own time to sign an old or a future request. The nonce is made anew on
    // each call, so equal data gives a different text and signature each time.
    const std::string signedAt =
        time.empty() ? PawmarkServer::FormatDateText(PawmarkServer::NowSeconds()) : time;
    return NetworkGenerator::GetSignedData(
        NetworkGenerator::AddFreshness(wrapped, NetworkGenerator::MakeNonce(), signedAt));
}

namespace {
// The inner object of a data builder's {"data": text}.
JsonValue Inner(const JsonValue& data) {
    auto inner = JsonValue::Parse(NetworkGenerator::GetSignedData(data));
    if (!inner) throw std::runtime_error("a data builder wrote no JSON object: " + data.ToJson());
    return std::move(*inner);
}
}  // namespace

// Like the helpers below, this returns the inner object, because SignedBody does the wrapping
// itself. A builder's result passed on directly would be wrapped twice.
JsonValue CatData(int32_t serial) {
    return Inner(NetworkGenerator::MakeCatActionData(serial));
}

JsonValue CheckData(NetworkProtocolType operation) {
    return Inner(NetworkGenerator::MakeDefaultCheckData(operation));
}

JsonValue AuctionData(int32_t serial, uint64_t price, int32_t days) {
    return Inner(NetworkGenerator::MakePetShopAddAuctionData(serial, price, days));
}

JsonValue BreedData(int32_t serial, int32_t target) {
    return Inner(NetworkGenerator::MakeCatBreedingData(serial, target));
}

JsonValue MessageData(int32_t index) {
    return Inner(NetworkGenerator::MakeMessageData(index));
}

std::vector<std::string> Names(const JsonValue& object) {
    std::vector<std::string> names;
    for (const auto& [name, value] : object.Members()) names.push_back(name);
    return names;
}

// The names come back as a JSON array, in the order Members gives them, so they can be compared
// with or printed as JSON.
JsonValue MemberNames(const JsonValue& object) {
    auto names = JsonValue::MakeArray();
    for (const auto& name : Names(object)) names.Add(name);
    return names;
}

}  // namespace PawmarkServerTest
