/*
 * Runs pawmark-bot processes for the end-to-end tests and prepares the resource folder and store
 * key they use. A BotProcess writes script lines to the child's standard input, while a reader
 * thread turns the child's output into events that the waiting and query methods search. The mutex
 * guards the events, the raw lines and the closed flag; the process id, the input descriptor and
 * the line count belong to the calling thread alone. Start comes first, and WaitExit or the
 * destructor reaps the child before joining the reader.
 */
#include "tests/e2e/E2eHarness.h"
#include "tests/support/TestPaths.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace PawmarkE2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string BinaryDir() {
    return PawmarkTest::TestPaths::BinaryDir();
}

std::string ShippedResourceRoot() {
    return PawmarkTest::TestPaths::ResourceRoot();
}

// Fractions of a second survive the cast: 0.5 gives a deadline 500 ms ahead. The steady clock
// keeps deadlines unaffected by changes to the system time.
Clock::time_point After(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Starts a program with its output appended to logPath (and, when given, standard input and output
// on pipes). The child gets no other descriptors of ours.
pid_t Spawn(const std::vector<std::string>& args, const std::string& logPath, int* stdinFd, int* stdoutFd) {
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    // Close-on-exec keeps a bot started later from inheriting this pipe. With a stray copy of the
    // write end open elsewhere, closing ours would not give this bot end of input.
    if (stdinFd && ::pipe2(in, O_CLOEXEC) != 0) return -1;
    if (stdoutFd && ::pipe2(out, O_CLOEXEC) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        // The copies made by dup2 do not carry close-on-exec, so the standard descriptors stay
        // open across execv while the original pipe ends close.
        if (stdinFd) ::dup2(in[0], 0);
        ::dup2(stdoutFd ? out[1] : log, 1);
        ::dup2(log, 2);
        std::vector<char*> argv;
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // The parent drops the child's ends. If it kept the write end of the output pipe, the reader
    // would never see end of file after the child exits.
    if (stdinFd) {
        ::close(in[0]);
        *stdinFd = in[1];
    }
    if (stdoutFd) {
        ::close(out[1]);
        *stdoutFd = out[0];
    }
    return pid;
}

// Waits for the child up to the deadline; its exit status, or -1 when it is still running.
int WaitChild(pid_t pid, Clock::time_point deadline) {
    while (true) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        // A death by signal is reported as 128 plus the signal number, so SIGKILL (9) gives 137
        // and cannot be confused with the -1 for a timeout or a failed waitpid.
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (done < 0 || Clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

std::string MakeResourceRoot(const std::string& dir,
                             const std::vector<std::pair<std::string, std::string>>& tables) {
    const fs::path root = fs::path(dir) / "Resources";
    // Existing files are not overwritten: the copy throws if they are already there, so each dir
    // can serve only one call.
    fs::copy(ShippedResourceRoot(), root, fs::copy_options::recursive);
    for (const auto& [path, text] : tables) {
        // Paths are relative to the copied root, and their folder must already exist in it because
        // the stream creates only the file.
        std::ofstream(root / path, std::ios::binary | std::ios::trunc) << text;
    }
    return root.string();
}

StoreKey MakeStoreKey(const std::string& dir) {
    StoreKey key;
    key.privateKeyFile = dir + "/store.key";
    const std::string command = BinaryDir() + "/pawmark-storekey";
    FILE* pipe = ::popen(command.c_str(), "r");
    // A public key left empty tells the caller that no pair was produced.
    if (!pipe) return key;
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    ::pclose(pipe);
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // The prefix is 12 characters long, so substr(12) leaves only the key text.
        if (line.rfind("public_key: ", 0) == 0) key.publicKey = line.substr(12);
        if (line.rfind("private_key: ", 0) == 0) {
            // The private key line is stored whole, prefix included, in a file only its owner can
            // read or write.
            const int fd = ::open(key.privateKeyFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) {
                const std::string text = line + "\n";
                if (::write(fd, text.data(), text.size()) < 0) key.privateKeyFile.clear();
                ::close(fd);
            }
        }
    }
    return key;
}

// ---- bot --------------------------------------------------------------------------------------------

BotProcess::BotProcess(std::string name, std::string dataDir, std::vector<std::string> args)
    : _name(std::move(name)), _dataDir(std::move(dataDir)), _args(std::move(args)) {}

// The kill must precede the join, since the reader stays blocked in read until the child's end of
// the output pipe closes. After WaitExit the process id is -1 and nothing is signalled.
BotProcess::~BotProcess() {
    if (_pid > 0) {
        ::kill(_pid, SIGKILL);
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _pid = -1;
    }
    if (_stdin >= 0) ::close(_stdin);
    if (_reader.joinable()) _reader.join();
}

bool BotProcess::Start(std::string& error, const std::string& script) {
    // The folder must exist before the fork, because the child opens its stderr log there.
    fs::create_directories(_dataDir);
    std::vector<std::string> args = {BinaryDir() + "/pawmark-bot", "--data-dir", _dataDir, "--script",
                                     script};
    args.insert(args.end(), _args.begin(), _args.end());
    int out = -1;
    _pid = Spawn(args, _dataDir + "/stderr.log", &_stdin, &out);
    if (_pid <= 0) {
        error = "cannot start pawmark-bot";
        return false;
    }
    _reader = std::thread([this, out] { ReadLoop(out); });
    return true;
}

void BotProcess::ReadLoop(int fd) {
    std::string pending;
    char buffer[4096];
    while (true) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count <= 0) break;
        pending.append(buffer, static_cast<size_t>(count));
        size_t end;
        // A read may end in mid-line, so the unfinished tail waits for the next chunk: "a\nb"
        // yields the line "a" and keeps "b". A tail still without a newline at end of file is
        // dropped.
        while ((end = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            std::lock_guard lock(_mutex);
            _rawLines.push_back(line);
            // Lines that are not valid JSON stay in the raw lines for the transcript but never
            // become events.
            if (auto event = JsonValue::Parse(line)) _events.push_back(std::move(*event));
            _arrived.notify_all();
        }
    }
    ::close(fd);
    std::lock_guard lock(_mutex);
    // Set only after the last line is stored, so a waiter that sees it has every event available.
    _closed = true;
    _arrived.notify_all();
}

size_t BotProcess::Send(const std::string& line) {
    const std::string text = line + "\n";
    // A short write counts as failure and does not advance the count. Numbering starts at 1,
    // leaving 0 free to mean "not sent".
    if (_stdin < 0 || ::write(_stdin, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        return 0;
    return ++_sent;
}

// The predicate runs with the mutex held, so it must not call State, Events or another method that
// locks it.
JsonValue BotProcess::WaitFor(const std::function<bool(const JsonValue&)>& match, double seconds) {
    std::unique_lock lock(_mutex);
    size_t checked = 0;
    const auto deadline = After(seconds);
    while (true) {
        // An index stays valid when the vector grows during the wait, and it spares events already
        // checked from a second look.
        for (; checked < _events.size(); ++checked) {
            if (match(_events[checked])) return _events[checked];
        }
        if (_closed) return JsonValue();
        // Events that arrived just as the time ran out still get one more pass before giving up.
        if (_arrived.wait_until(lock, deadline) == std::cv_status::timeout && checked == _events.size()) {
            return JsonValue();
        }
    }
}

JsonValue BotProcess::WaitDone(size_t line, double seconds) {
    // A line that was never sent has no "done" event to come, so fail at once instead of using up
    // the timeout.
    if (line == 0) return JsonValue();
    return WaitFor(
        [line](const JsonValue& event) {
            return event["event"].AsString() == "done" &&
                   event["line"].AsLong() == static_cast<int64_t>(line);
        },
        seconds);
}

JsonValue BotProcess::Run(const std::string& line, double seconds) {
    return WaitDone(Send(line), seconds);
}

JsonValue BotProcess::State() const {
    std::lock_guard lock(_mutex);
    for (auto it = _events.rbegin(); it != _events.rend(); ++it) {
        if ((*it)["event"].AsString() == "state") return *it;
    }
    return JsonValue();
}

std::vector<JsonValue> BotProcess::Events(const std::string& kind) const {
    std::lock_guard lock(_mutex);
    std::vector<JsonValue> found;
    for (const JsonValue& event : _events) {
        if (event["event"].AsString() == kind) found.push_back(event);
    }
    return found;
}

int BotProcess::Quit(double seconds) {
    if (_pid <= 0) return -1;
    Send("quit");
    return WaitExit(seconds);
}

int BotProcess::WaitExit(double seconds) {
    if (_pid <= 0) return -1;
    // Closing the input gives a bot that reads its script from there an end of file; no line can
    // be sent afterwards.
    if (_stdin >= 0) {
        ::close(_stdin);
        _stdin = -1;
    }
    const int status = WaitChild(_pid, After(seconds));
    if (status < 0) {
        ::kill(_pid, SIGKILL);
        int ignored = 0;
        ::waitpid(_pid, &ignored, 0);
    }
    // Forgetting the reaped id keeps later calls and the destructor from signalling an unrelated
    // process that reuses it.
    _pid = -1;
    // Once joined, the reader has stored all the output, so Events called after this sees the
    // complete run.
    if (_reader.joinable()) _reader.join();
    return status;
}

std::string BotProcess::Transcript() const {
    std::string text = "---- " + _name + " output\n";
    {
        // The lock covers only the copy of the lines, so the reader is not held up while the log
        // file is read.
        std::lock_guard lock(_mutex);
        for (const std::string& line : _rawLines) text += line.substr(0, 600) + "\n";
    }
    const std::string log = ReadFile(_dataDir + "/pawmark-bot.log");
    // A log of 10000 bytes is shown from offset 4000, a shorter one whole.
    text +=
        "---- " + _name + " log (last part)\n" + (log.size() > 6000 ? log.substr(log.size() - 6000) : log);
    return text;
}

// ---- state helpers ----------------------------------------------------------------------------------

JsonValue FindCat(const JsonValue& state, int64_t serial, const char* list) {
    for (const JsonValue& cat : state[list].Elements()) {
        if (cat["serial"].AsLong() == serial) return cat;
    }
    return JsonValue();
}

std::vector<int64_t> Serials(const JsonValue& array) {
    std::vector<int64_t> serials;
    // Order and duplicates are kept, so tests can compare the result with an exact list.
    for (const JsonValue& entry : array.Elements()) serials.push_back(entry["serial"].AsLong());
    return serials;
}

std::vector<int64_t> Ints(const JsonValue& array) {
    std::vector<int64_t> values;
    for (const JsonValue& entry : array.Elements()) values.push_back(entry.AsLong());
    return values;
}

}  // namespace PawmarkE2e
