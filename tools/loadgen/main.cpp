// pawmark-loadgen: simulated players on keep-alive HTTPS connections against a running pawmark-server:
// heartbeats each second and a mix of signed game requests, closed loop or at a fixed arrival rate;
// reports requests per second, p50/p99 latency and mean reply size per kind, its own CPU time, and,
// given the server's process id, the server's CPU time per request and its memory. The players are
// event-driven on a few threads (--threads), so the tool costs the machine it shares with the server
// little. The report is printed whatever happens to the server.
#include <netdb.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/BuildInfo.h"
#include "server/crypto/Signing.h"
#include "tools/loadgen/IdleCrowd.h"
#include "tools/loadgen/LoadClient.h"
#include "tools/loadgen/LoadConnection.h"
#include "tools/loadgen/LoadRunner.h"

namespace {

// The share of its threads' time past which the load tool says it was itself the limit.
constexpr double kBusyShare = 0.85;

// Settings from the command line; a default stands when its option is not given. main clamps
// several numbers while it reads them, so clients and threads are at least 1, seconds at least
// 0.1, and rate and idle not negative.
struct Options {
    std::string host = "localhost";
    int port = 8443;
    std::string ca;
    int clients = 8;
    int threads = 4;  // the load tool's own threads, each serving its share of the players
    double seconds = 10;
    std::string prefix;  // empty: a new random one each run, so ids are never taken
    double rate = 0;     // actions per second over all players; 0: closed loop
    int serverPid = 0;   // the server on this machine, for its CPU time and memory
    size_t idle = 0;     // idle connections held open during the run
    bool measureVerify = false;
    bool snacksOnly = false;
};

void Usage(std::ostream& out = std::cout) {
    out << "usage: pawmark-loadgen --ca FILE [--host localhost] [--port 8443] [--clients 8] [--seconds 10]\n"
           "                       [--prefix ID] [--rate ACTIONS_PER_S] [--server-pid PID] [--idle N]\n"
           "                       [--measure-verify] [--mix game|snack] [--threads 4]\n"
           "Each client makes an account (prefix + number; a random prefix unless given), then sends a\n"
           "heartbeat each second and a mix of logins, feeding, snack and box purchases, pet-shop offers,\n"
           "lists and buys, breeding and mail on one keep-alive connection. --rate sends the mix at that\n"
           "fixed total rate and counts latency from each intended send time; without it each client sends\n"
           "its next request when the last reply came. --server-pid adds the server's CPU time per request\n"
           "and its memory; --idle opens that many idle connections first; --measure-verify measures the\n"
           "Ed25519 verifications one core of this machine makes per second; --mix snack sends only signed\n"
           "snack purchases between the heartbeats; --threads sets how many threads drive the clients (each\n"
           "thread serves its share of them without blocking). Players need gems: start the server with a\n"
           "large --start-gem for long runs.\n";
}

// Gives 2 as the exit code, so a script can tell a wrong command line from a failed run, which
// gives 1.
int UsageError(const std::string& reason) {
    std::cerr << "pawmark-loadgen: " << reason << "\n";
    Usage(std::cerr);
    return 2;
}

// Sorts the caller's vector in place and takes the element at fraction times size, rounded down
// and held to the last index. With ten values 0.50 takes index 5 and 0.99 index 9; without values
// the result is 0.
int64_t Percentile(std::vector<int64_t>& values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t at =
        std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    return values[at];
}

// One line per kind: how many, how fast, p50/p99 latency and the mean size of the replies that came.
void Report(const std::string& name, PawmarkLoad::KindSamples samples, double seconds) {
    auto& values = samples.latencies;
    // Counts latencies, not replies, so requests that got no answer are part of the rate and the
    // percentiles; only the mean size below rests on the replies that came.
    const double rate = static_cast<double>(values.size()) / seconds;
    const int64_t p50 = Percentile(values, 0.50);
    const int64_t p99 = Percentile(values, 0.99);
    const double replyBytes =
        samples.replies > 0 ? static_cast<double>(samples.replyBytes) / static_cast<double>(samples.replies)
                            : 0.0;
    std::printf("%-10s %9zu requests %10.1f req/s   p50 %8.3f ms   p99 %8.3f ms   reply %7.0f B\n",
                name.c_str(), values.size(), rate, static_cast<double>(p50) / 1000.0,
                static_cast<double>(p99) / 1000.0, replyBytes);
}

// User plus system CPU seconds of this process, all threads.
double OwnCpuSeconds() {
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// User plus system CPU seconds of a process; negative when it is gone.
double ProcessCpuSeconds(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The second field is the command name in parentheses, which may itself hold spaces or a ')'.
    // Counting from the last ')' keeps the later fields in place. A process that is gone leaves
    // the text empty and so gives -1.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    // The text after the parenthesis and its blank starts with field 3, so i is the field number
    // as /proc counts it: 14 is user time, 15 system time.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::strtoull(field.c_str(), nullptr, 10);
        if (i == 15) system = std::strtoull(field.c_str(), nullptr, 10);
    }
    // Both are in clock ticks: at 100 ticks a second, 250 ticks are 2.5 s.
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Resident memory of a process in MiB; negative when it is gone.
double ProcessRssMiB(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        // The number starts after the six characters of the label and is in kB; atof skips the
        // blanks before it and stops at the unit. 20480 kB gives 20 MiB.
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    }
    return -1;
}

// Ed25519 verifications per second on this one thread, through the server's own signing code.
double VerifyLimit() {
    const auto keys = PawmarkServer::Signing::GenerateKeyPair();
    const std::string data = R"({"count":1,"nonce":"AAAAAAAAAAAAAAAAAAAAAA==","time":"2026-12-25 00:00:00"})";
    const std::string signature = PawmarkServer::Signing::Sign(keys.privateKey, data);
    const auto start = std::chrono::steady_clock::now();
    uint64_t count = 0;
    // The clock is read once per hundred verifications to keep its cost out of the figure. The
    // last batch may run past the second, so the count is divided by the time that really passed.
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
        for (int i = 0; i < 100; ++i)
            count += PawmarkServer::Signing::Verify(keys.publicKey, data, signature) ? 1 : 0;
    }
    return static_cast<double>(count) /
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string RandomPrefix() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz";
    std::mt19937_64 random{std::random_device{}()};
    std::string prefix;
    // 26 and not the array's size, which also counts the closing null character. Four letters make
    // 456,976 prefixes, so two runs seldom share one.
    for (int i = 0; i < 4; ++i) prefix += kLetters[random() % 26];
    return prefix;
}

// Why nothing listens at host:port (the system's reason), or "" when a connection opens.
std::string ConnectProblem(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int status = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
        status != 0) {
        return "cannot find " + host + ": " + ::gai_strerror(status);
    }
    // Stands as the answer when no socket can be made for any address; otherwise the last address
    // that failed to connect supplies the reason.
    std::string problem = "no server at " + host + ":" + std::to_string(port);
    for (addrinfo* at = found; at != nullptr; at = at->ai_next) {
        const int fd = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
        if (fd < 0) continue;
        const bool connected = ::connect(fd, at->ai_addr, at->ai_addrlen) == 0;
        // Saved before close, which may change errno. It means something only when connect failed.
        const int reason = errno;
        ::close(fd);
        if (connected) {
            problem.clear();
            break;
        }
        problem = "no server at " + host + ":" + std::to_string(port) + ": " + std::strerror(reason);
    }
    ::freeaddrinfo(found);
    return problem;
}

// A process may raise its soft limit up to the hard one without privileges. Each idle connection
// and each player takes a descriptor, so this runs before they connect; when it fails, the run
// goes on with the old limit.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

// Works in a fixed order: read the options, probe the server, open the idle connections, make the
// accounts, play, then add up and print. The two player phases are queued on the runner's contexts
// and each ends when RunUntilIdle returns, so the main thread reads the players' results only
// while none of the runner's threads is at work. After a run the exit code is 0 only when errors
// and unanswered requests are both zero.
int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // False for an option that stands last: it then passes by its own branch and reaches the
        // one that asks for a value.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else if (arg == "--version") {
            std::cout << Engine::BuildInfo::VersionLine("pawmark-loadgen") << "\n";
            return 0;
        } else if (arg == "--host" && hasValue) {
            options.host = argv[++i];
        } else if (arg == "--port" && hasValue) {
            options.port = std::atoi(argv[++i]);
        } else if (arg == "--ca" && hasValue) {
            options.ca = argv[++i];
        } else if (arg == "--clients" && hasValue) {
            options.clients = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--threads" && hasValue) {
            options.threads = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--seconds" && hasValue) {
            options.seconds = std::max(0.1, std::atof(argv[++i]));
        } else if (arg == "--prefix" && hasValue) {
            options.prefix = argv[++i];
        } else if (arg == "--rate" && hasValue) {
            options.rate = std::max(0.0, std::atof(argv[++i]));
        } else if (arg == "--server-pid" && hasValue) {
            options.serverPid = std::atoi(argv[++i]);
        } else if (arg == "--idle" && hasValue) {
            // Clamped before the cast: -1 as size_t would ask for an enormous number of
            // connections.
            options.idle = static_cast<size_t>(std::max(0, std::atoi(argv[++i])));
        } else if (arg == "--mix" && hasValue) {
            const std::string mix = argv[++i];
            if (mix != "game" && mix != "snack")
                return UsageError("--mix is game or snack, not \"" + mix + "\"");
            options.snacksOnly = mix == "snack";
        } else if (arg == "--measure-verify") {
            options.measureVerify = true;
        } else if (!hasValue &&
                   (arg == "--host" || arg == "--port" || arg == "--ca" || arg == "--clients" ||
                    arg == "--seconds" || arg == "--prefix" || arg == "--rate" || arg == "--server-pid" ||
                    arg == "--idle" || arg == "--mix" || arg == "--threads")) {
            // Reached by the options listed in the condition above. A new option that takes a
            // value belongs in that list too, or leaving out its value is reported as an unknown
            // argument.
            return UsageError(arg + " needs a value");
        } else {
            return UsageError("unknown argument \"" + arg + "\"");
        }
    }
    if (options.ca.empty()) return UsageError("--ca FILE is needed (the server's <data>/tls/ca.pem)");
    if (!std::ifstream(options.ca)) return UsageError("cannot read the CA file " + options.ca);
    // A server that goes away mid-run must not end the program before it reports what it measured.
    ::signal(SIGPIPE, SIG_IGN);
    if (const std::string problem = ConnectProblem(options.host, options.port); !problem.empty()) {
        std::cerr << "pawmark-loadgen: " << problem << "\n";
        return 1;
    }
    RaiseDescriptorLimit();
    if (options.prefix.empty()) options.prefix = RandomPrefix();

    // Done before the players start, so the second of full load on one core neither competes with
    // them nor counts as CPU time of the run.
    const double verifyLimit = options.measureVerify ? VerifyLimit() : 0;

    // The crowd lives until main returns, so the last memory figure in the report is taken while
    // it still exists.
    std::unique_ptr<PawmarkLoad::IdleCrowd> crowd;
    if (options.idle > 0) {
        const double rssBefore = options.serverPid > 0 ? ProcessRssMiB(options.serverPid) : -1;
        crowd = std::make_unique<PawmarkLoad::IdleCrowd>(options.host, options.port, options.ca);
        const size_t opened = crowd->Open(options.idle);
        const double rssAfter = options.serverPid > 0 ? ProcessRssMiB(options.serverPid) : -1;
        std::printf("idle: %zu of %zu connections open", opened, options.idle);
        if (rssBefore >= 0 && rssAfter >= 0) {
            std::printf(", server memory %.1f MiB before, %.1f MiB with them", rssBefore, rssAfter);
        }
        std::printf("\n");
    }

    // One TLS set-up and one name look-up for all players.
    boost::asio::ssl::context tls(boost::asio::ssl::context::tls_client);
    boost::system::error_code tlsError;
    PawmarkLoad::LoadConnection::SetUpTls(tls, options.ca, options.host, tlsError);
    if (tlsError) {
        std::cerr << "pawmark-loadgen: cannot use the CA file " << options.ca << ": " << tlsError.message()
                  << "\n";
        return 1;
    }
    PawmarkLoad::LoadTarget target;
    target.host = options.host;
    target.port = options.port;
    target.tls = &tls;
    {
        // The resolver needs an io_context to be built, but this resolve call blocks and the
        // context is never run. The addresses are kept in target, so connecting again during the
        // run needs no name look-up.
        boost::asio::io_context lookup;
        boost::asio::ip::tcp::resolver resolver(lookup);
        boost::system::error_code error;
        target.endpoints = resolver.resolve(options.host, std::to_string(options.port), error);
        if (error) {
            std::cerr << "pawmark-loadgen: cannot find " << options.host << ": " << error.message() << "\n";
            return 1;
        }
    }

    // The order of these locals matters: they are destroyed in reverse, so the clients go before
    // the shops, contexts, target and TLS settings they rely on.
    PawmarkLoad::LoadRunner runner(static_cast<size_t>(options.threads));
    // One shop view per thread, shared by that thread's players.
    std::vector<PawmarkLoad::ShopView> shops(runner.Threads());
    // Each client keeps a reference into shops, so that vector must not grow from here on.
    std::vector<std::unique_ptr<PawmarkLoad::LoadClient>> clients;
    std::random_device seeds;
    for (int i = 0; i < options.clients; ++i) {
        const size_t player = static_cast<size_t>(i);
        // With the default four threads player 5 gets context 1 and shop 1, so a shop is shared
        // only within a thread. random_device gives 32 bits a call, hence two calls for a 64-bit
        // seed.
        clients.push_back(std::make_unique<PawmarkLoad::LoadClient>(
            runner.ContextFor(player), target, shops[runner.ThreadOf(player)],
            options.prefix + std::to_string(i), (uint64_t{seeds()} << 32) | seeds()));
    }
    // Each vector slot is written by the one thread that runs its player.
    std::vector<int> ready(clients.size(), 0);
    for (size_t i = 0; i < clients.size(); ++i) {
        // Queued, not called: the work has to run on the player's own thread, and nothing runs
        // before RunUntilIdle. That returns before these locals go, so capturing them by reference
        // holds.
        boost::asio::post(runner.ContextFor(i), [&, i] {
            // ready holds int and not bool because vector<bool> packs its elements into shared
            // words, which two threads may not write at once.
            clients[i]->CreateAccount(30, [&ready, i](bool made) { ready[i] = made ? 1 : 0; });
        });
    }
    runner.RunUntilIdle();
    const long made = std::count(ready.begin(), ready.end(), 1);
    if (made != static_cast<long>(clients.size())) {
        std::cerr << "pawmark-loadgen: " << (clients.size() - static_cast<size_t>(made))
                  << " accounts could not be made (ids taken with --prefix, a CA that is not the server's, a "
                     "--host that its certificate does not name, or the server stopped)\n";
        return 1;
    }

    PawmarkLoad::Pacing pacing;
    pacing.seconds = options.seconds;
    // --rate 100 with 8 clients is 12.5 actions a second each; 0 stays 0 and so means closed loop.
    pacing.actionsPerSecond = options.rate / static_cast<double>(options.clients);
    pacing.snacksOnly = options.snacksOnly;
    // The readings start after the accounts are made, so that work does not weigh on the CPU time
    // per request.
    const double cpuBefore = options.serverPid > 0 ? ProcessCpuSeconds(options.serverPid) : -1;
    const double ownCpuBefore = OwnCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < clients.size(); ++i) {
        boost::asio::post(runner.ContextFor(i), [&, i] { clients[i]->Run(pacing, nullptr); });
    }
    // Also restarts the contexts, which stopped when the first phase ran out of work and would
    // otherwise return at once.
    runner.RunUntilIdle();
    // May exceed options.seconds, as the last replies are waited for; the rates divide by this
    // measured time.
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpuAfter = options.serverPid > 0 ? ProcessCpuSeconds(options.serverPid) : -1;
    const double ownCpu = OwnCpuSeconds() - ownCpuBefore;

    std::map<std::string, PawmarkLoad::KindSamples> byKind;
    // Indexing makes the entry, so these three get a line even when none was sent. Other kinds
    // appear when measured, and the map puts the lines in order of name.
    for (const char* kind : {"heartbeat", "login", "snack"}) byKind[kind];
    PawmarkLoad::KindSamples all;
    uint64_t errors = 0, unanswered = 0, signedRequests = 0, lateStarts = 0, lowOnGems = 0;
    for (const auto& client : clients) {
        const auto& samples = client->Results();
        for (const auto& [kind, measured] : samples.kinds) {
            // Creations belong to the phase before start, so they would inflate rates that divide
            // by elapsed.
            if (kind == "create") continue;
            // The latencies themselves go into both the kind and the total, because a p99 over all
            // requests cannot be worked out from the p99 of each kind.
            for (PawmarkLoad::KindSamples* into : {&byKind[kind], &all}) {
                into->latencies.insert(into->latencies.end(), measured.latencies.begin(),
                                       measured.latencies.end());
                into->replies += measured.replies;
                into->replyBytes += measured.replyBytes;
            }
        }
        errors += samples.errors;
        unanswered += samples.unanswered;
        signedRequests += samples.signedRequests;
        lateStarts += samples.lateStarts;
        if (client->StartGems() < 1000) ++lowOnGems;
    }
    std::printf("%d clients, %.1f s, %s, %s mix, %llu errors, %llu unanswered\n", options.clients, elapsed,
                options.rate > 0 ? "open loop" : "closed loop", options.snacksOnly ? "snack" : "game",
                static_cast<unsigned long long>(errors), static_cast<unsigned long long>(unanswered));
    const size_t requests = all.latencies.size();
    Report("all", std::move(all), elapsed);
    for (auto& [kind, measured] : byKind) Report(kind, std::move(measured), elapsed);
    std::printf("signed     %9llu requests %10.1f req/s\n", static_cast<unsigned long long>(signedRequests),
                static_cast<double>(signedRequests) / elapsed);
    if (options.rate > 0) {
        std::printf("open loop: %.1f actions/s asked, %llu sent late\n", options.rate,
                    static_cast<unsigned long long>(lateStarts));
    }
    if (lowOnGems > 0) {
        std::printf(
            "note: %llu players started with fewer than 1000 gems; purchases will be refused in blocks\n",
            static_cast<unsigned long long>(lowOnGems));
    }
    // CPU seconds over elapsed seconds give cores: 3 CPU s in a 10 s run are 0.30 cores, and over
    // 60,000 requests 50 us each.
    std::printf("loadgen: %.2f CPU s (%.2f cores) on %zu threads, %.1f us CPU per request\n", ownCpu,
                ownCpu / elapsed, runner.Threads(),
                requests == 0 ? 0.0 : ownCpu * 1e6 / static_cast<double>(requests));
    // Threads that were busy nearly all the time held the players back: in a closed loop the replies
    // then queue in this tool, and the latencies (of large replies first) are partly its own.
    if (ownCpu / elapsed > kBusyShare * static_cast<double>(runner.Threads())) {
        std::printf(
            "note: the load tool's threads were busy %.0f %% of the time; its figures are partly its "
            "own limit, give more --threads\n",
            100.0 * ownCpu / elapsed / static_cast<double>(runner.Threads()));
    }
    if (options.serverPid > 0) {
        // One failed reading is enough to drop the figures, since its -1 would enter the
        // difference as if it were CPU time.
        if (cpuBefore < 0 || cpuAfter < 0) {
            std::printf("server: process %d gone, no CPU figures\n", options.serverPid);
        } else {
            const double cpu = cpuAfter - cpuBefore;
            // The signed rate divides by CPU seconds, not elapsed time: 20,000 signed requests in
            // 4 CPU s are 5000 per core. The CPU time covers the heartbeats as well, so the mix
            // affects the figure.
            std::printf(
                "server: %.2f CPU s (%.2f cores), %.1f us CPU per request, %.0f signed req/s per server "
                "core, "
                "memory %.1f MiB\n",
                cpu, cpu / elapsed, requests == 0 ? 0.0 : cpu * 1e6 / static_cast<double>(requests),
                cpu > 0 ? static_cast<double>(signedRequests) / cpu : 0.0, ProcessRssMiB(options.serverPid));
        }
    }
    if (verifyLimit > 0) {
        std::printf("verify limit: %.0f Ed25519 verifications/s on one core\n", verifyLimit);
        // A short run may not move the tick counter at all, so the later reading must be larger
        // before the difference is divided by. A -1 on either side fails the test too.
        if (options.serverPid > 0 && cpuAfter > cpuBefore && cpuBefore >= 0) {
            const double perCore = static_cast<double>(signedRequests) / (cpuAfter - cpuBefore);
            std::printf("signed requests per server core: %.0f/s, %.0f %% of the verify limit\n", perCore,
                        100.0 * perCore / verifyLimit);
        }
    }
    return errors == 0 && unanswered == 0 ? 0 : 1;
}
