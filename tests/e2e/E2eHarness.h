#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/JsonValue.h"
#include "tests/server/ServerHarness.h"

namespace PawmarkE2e {

using Engine::JsonValue;
// The temporary folder and the real pawmark-server on a loopback port are the server tests' own.
using PawmarkServerTest::ServerProcess;
using PawmarkServerTest::TempDir;

// A copy of the shipped resources under dir (server and bots read the same tables), with some content
// tables replaced: {"Contents/cat_satietytime.json", "[...]"}.
std::string MakeResourceRoot(const std::string& dir,
                             const std::vector<std::pair<std::string, std::string>>& tables);

// A new sandbox store key pair from pawmark-storekey: the file the bots sign receipts with, and the
// public key the server is told to trust.
struct StoreKey {
    std::string privateKeyFile;
    std::string publicKey;
};
StoreKey MakeStoreKey(const std::string& dir);

// One pawmark-bot process played line by line through its standard input; its JSON lines are
// collected as they arrive.
class BotProcess {
public:
    BotProcess(std::string name, std::string dataDir, std::vector<std::string> args);
    ~BotProcess();
    BotProcess(const BotProcess&) = delete;
    BotProcess& operator=(const BotProcess&) = delete;

    // Plays standard input line by line, or a script file to its end.
    bool Start(std::string& error, const std::string& script = "-");

    // Sends one script line and waits for its "done" event; a None value when it did not come in time.
    JsonValue Run(const std::string& line, double seconds = 40.0);
    // Sends a line without waiting; returns its line number for WaitDone.
    size_t Send(const std::string& line);
    JsonValue WaitDone(size_t line, double seconds = 40.0);
    // Waits for an event that satisfies the predicate, among all events so far and those to come.
    JsonValue WaitFor(const std::function<bool(const JsonValue&)>& match, double seconds = 30.0);

    // The latest "state" event (None before the first).
    JsonValue State() const;
    std::vector<JsonValue> Events(const std::string& kind) const;
    // Ends the script and waits for the process; its exit status (-1 when it had to be killed).
    int Quit(double seconds = 10.0);
    // Waits for the process to end by itself; its exit status (-1 when it had to be killed).
    int WaitExit(double seconds = 40.0);

    const std::string& Name() const { return _name; }
    const std::string& DataDir() const { return _dataDir; }
    // Everything it printed and logged, for failure messages.
    std::string Transcript() const;

private:
    void ReadLoop(int fd);

    std::string _name;
    std::string _dataDir;
    std::vector<std::string> _args;
    pid_t _pid = -1;
    int _stdin = -1;
    size_t _sent = 0;
    std::thread _reader;
    mutable std::mutex _mutex;
    std::condition_variable _arrived;
    std::vector<JsonValue> _events;
    std::vector<std::string> _rawLines;
    bool _closed = false;
};

// The cat record of a state by serial (None when absent) and helpers on state lists.
JsonValue FindCat(const JsonValue& state, int64_t serial, const char* list = "cats");
std::vector<int64_t> Serials(const JsonValue& array);
std::vector<int64_t> Ints(const JsonValue& array);

}  // namespace PawmarkE2e
