#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/JsonValue.h"
#include "server/common/Protocol.h"

namespace httplib {
class SSLClient;
}

namespace PawmarkServerTest {

using Engine::JsonValue;
using PawmarkServer::NetworkErrorCode;
using PawmarkServer::NetworkProtocolType;

// A fresh temporary folder, removed with its content at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return _path; }

private:
    std::string _path;
};

// Writes the content tables the server tests rely on (known prices, fees and cooldowns).
void WriteTestTables(const std::string& resourceRoot);

// The real pawmark-server binary on a loopback port with its own data directory.
class ServerProcess {
public:
    // flags: "--name value" pairs added after the defaults (later ones win).
    ServerProcess(std::string dataDir, std::string resourceRoot, std::vector<std::string> flags = {});
    ~ServerProcess();

    void Start();               // waits until /healthz answers
    int Stop(int signal = 15);  // returns the exit status (or 128 + signal)
    void Kill();                // SIGKILL, no clean-up
    void Signal(int signal);    // sends a signal and leaves the server running
    bool Running() const { return _pid > 0; }
    int Port() const { return _port; }
    pid_t Pid() const { return _pid; }
    std::string CaPath() const { return _dataDir + "/tls/ca.pem"; }
    std::string LogText() const;
    const std::string& DataDir() const { return _dataDir; }
    void SetFlags(std::vector<std::string> flags) { _flags = std::move(flags); }

private:
    std::string _dataDir;
    std::string _resourceRoot;
    std::vector<std::string> _flags;
    pid_t _pid = -1;
    int _port = 0;
};

struct Reply {
    int status = 0;            // HTTP status; 0 when the request failed at the transport
    std::string statusHeader;  // the "STATUS" header
    std::string body;
    JsonValue json;  // the parsed body (None when not JSON)
    int32_t ErrorCodeValue() const { return json["error_code"].AsInt(); }
};

struct Player {
    std::string id;
    std::string privateKey;
    std::string publicKey;
};
Player NewPlayer(const std::string& prefix);

// A sent ledger operation, to be found again in a block.
struct Ticket {
    std::string signature;
    size_t occurrence = 0;
};

struct Outcome {
    bool found = false;
    bool done = false;  // carried out (else refused)
    JsonValue transaction;
    int32_t ErrorResult() const { return transaction["add_data"]["error_result"].AsInt(); }
    const JsonValue& AddData() const { return transaction["add_data"]; }
};

// A keep-alive HTTPS client that verifies the server against its own CA, speaking the client's envelope.
class GameClient {
public:
    GameClient(int port, const std::string& caPath);
    ~GameClient();

    Reply Post(const std::string& path, const std::string& body);
    Reply Post(NetworkProtocolType operation, const JsonValue& body);
    Reply Get(const std::string& path);

    // Account creation, signed with the new key.
    Reply CreateAccount(const Player& player, Ticket* ticket = nullptr);
    // A signed game request as the client's request builders make it: "user_id", "signature",
    // "version_info", "data", and "protocol" where the operation table has it.
    Reply Signed(const Player& player, NetworkProtocolType operation, const JsonValue& inner,
                 Ticket* ticket = nullptr);
    // The same with the "data" text given as is, except that the data of an operation that must be
    // fresh gets a new "nonce" and the current "time" when it is a JSON object without them, as the
    // client adds them.
    Reply SignedText(const Player& player, NetworkProtocolType operation, const std::string& data,
                     Ticket* ticket = nullptr);
    Reply Heartbeat(const std::string& lastBlockHash, const std::string& lastCheckingBlockHash = "");

    // Sends and waits for the block holding it.
    Outcome Apply(const Player& player, NetworkProtocolType operation, const JsonValue& inner);
    Outcome Wait(const Ticket& ticket, double seconds = 15.0);

    // Every block seen so far, oldest first, from the genesis block on.
    const std::vector<JsonValue>& Blocks() const { return _blocks; }
    std::string CursorHash() const { return _cursor; }
    void StartFrom(const std::string& hash) { _cursor = _start = hash; }
    std::string StartHash() const { return _start; }
    void PollOnce();

    std::string version = "1.0.0";

private:
    Ticket MakeTicket(const std::string& signature);
    // The body with this client's version text.
    JsonValue WithVersion(JsonValue body) const;
    std::unique_ptr<httplib::SSLClient> _client;
    std::map<std::string, size_t> _sent;
    std::map<std::string, std::vector<std::pair<bool, JsonValue>>> _seen;
    std::vector<JsonValue> _blocks;
    std::string _cursor;
    std::string _start;
};

// The data text with a new "nonce" and the given "time" (default: now) added, as the client signs it.
std::string FreshText(const std::string& data, const std::string& time = {});
// The envelope of a signed game request over exactly this data text, built by the client's builders.
JsonValue SignedBody(const Player& player, NetworkProtocolType operation, const std::string& data);

// The inner data of the client's builders (the object whose text a request carries as "data").
JsonValue CatData(int32_t serial);
JsonValue CheckData(NetworkProtocolType operation);
JsonValue AuctionData(int32_t serial, uint64_t price, int32_t days);
JsonValue BreedData(int32_t serial, int32_t target);
JsonValue MessageData(int32_t index);
JsonValue MemberNames(const JsonValue& object);  // the names as an array, for exact comparisons
std::vector<std::string> Names(const JsonValue& object);

}  // namespace PawmarkServerTest
