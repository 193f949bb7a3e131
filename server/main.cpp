// pawmark-server: HTTPS, accounts, the ledger of signed transactions and every game rule.
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/BuildInfo.h"
#include "engine/base/Debug.h"
#include "server/config/ServerConfig.h"
#include "server/ledger/Ledger.h"
#include "server/ops/GaugeReader.h"
#include "server/ops/LogLine.h"
#include "server/ops/Metrics.h"
#include "server/ops/MetricsServer.h"
#include "server/ops/OpsCommands.h"
#include "server/reads/DirectReads.h"
#include "server/rules/TableEconomy.h"
#include "server/startup/DataDirectoryLock.h"
#include "server/startup/StartupChecks.h"
#include "server/store/Store.h"
#include "server/tls/TlsBootstrap.h"
#include "server/transport/GameService.h"
#include "server/transport/HttpsServer.h"

using namespace PawmarkServer;

namespace {

bool MakeDirectories(const std::string& path) {
    std::string partial;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (!partial.empty() && ::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
        if (i < path.size()) partial += path[i];
    }
    return true;
}

// Written beside and renamed, so a reader never sees half a number.
bool WritePortFile(const std::string& path, int port) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp);
        out << port << "\n";
        out.flush();
        if (!out) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

int Refuse(const std::string& problem) {
    std::cerr << "pawmark-server: " << problem << "\n";
    return 1;
}

// Every connection is a descriptor: take all the process may have, so the connection cap binds first.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

int Run(const ServerConfig& config) {
    // Every setting is checked before anything is created, so a mistake leaves no trace behind.
    if (const std::string problem = StartupChecks::CheckSettings(config); !problem.empty())
        return Refuse(problem);
    // A new data directory has no holder to name, so a port in use is reported before it is made.
    const bool freshDataDir = ::access(config.dataDir.c_str(), F_OK) != 0;
    if (freshDataDir && config.listenPort != 0) {
        if (const std::string problem = StartupChecks::ListenProblem(config.listenHost, config.listenPort);
            !problem.empty()) {
            return Refuse(problem);
        }
    }
    if (!MakeDirectories(config.dataDir)) {
        return Refuse("cannot create the data directory " + config.dataDir + ": " + std::strerror(errno));
    }
    ::chmod(config.dataDir.c_str(), 0700);
    // One server per data directory, taken before the certificates are made so that two servers
    // started at once cannot each make a CA.
    std::string lockError;
    const std::unique_ptr<DataDirectoryLock> lock = DataDirectoryLock::Acquire(config.dataDir, lockError);
    if (!lock) return Refuse(lockError);
    if (const std::string problem = StartupChecks::CheckMadeCertificates(config.dataDir, config.replaceCa);
        config.tlsCert.empty() && !problem.empty()) {
        return Refuse(problem);
    }
    if (!freshDataDir && config.listenPort != 0) {
        if (const std::string problem = StartupChecks::ListenProblem(config.listenHost, config.listenPort);
            !problem.empty()) {
            return Refuse(problem);
        }
    }
    if (!config.logFile.empty()) Engine::Debug::SetLogFile(config.logFile);

    // Signals go to one waiting thread; every other thread is started with them blocked.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    RaiseDescriptorLimit();

    std::unique_ptr<Store> store = OpenStore(config.db);
    const TableEconomy economy(config.resourceRoot);
    const TlsFiles tls = EnsureTlsFiles(config.dataDir, config.tlsCert, config.tlsKey);
    if (!tls.caPath.empty()) std::cout << "CA certificate: " << tls.caPath << std::endl;

    Metrics metrics;  // before the ledger: the block maker counts into it until it stops
    Ledger ledger(*store, economy, config);
    ledger.SetBlockObserver([&metrics](size_t transactions, std::chrono::microseconds took) {
        metrics.CountBlock(transactions, took);
    });
    DirectReads reads(*store, ledger);
    // The market lists are made once per block, by the block maker, never by a request.
    ledger.SetBlockStateReader([&reads](StoreTransaction& tx) -> std::function<void()> {
        auto texts = std::make_shared<DirectReads::MarketTexts>(DirectReads::MakeMarketTexts(tx));
        return [&reads, texts] { reads.PublishMarketTexts(std::move(*texts)); };
    });
    ledger.Open();
    reads.RefreshMarketTexts();
    GameService service(*store, ledger, reads, config);
    HttpsServer https(service, config, tls.certPath, tls.keyPath);
    if (!https.IsValid()) {
        std::cerr << "pawmark-server: the TLS certificate or key cannot be used\n";
        return 1;
    }
    const int port = https.Bind();
    if (port < 0) {
        const std::string reason = StartupChecks::ListenProblem(config.listenHost, config.listenPort);
        return Refuse(reason.empty()
                          ? "cannot listen on " + config.listenHost + ":" + std::to_string(config.listenPort)
                          : reason);
    }
    ledger.StartBlockMaker();

    // The scrape endpoint is for the operator: when its port is taken the game is still served.
    https.SetMetrics(metrics);
    const GaugeReader gauges(ledger, *store, [&https] { return https.OpenConnections(); });
    std::unique_ptr<MetricsServer> metricsServer;
    if (config.metricsPort >= 0) {
        metricsServer = std::make_unique<MetricsServer>(config.metricsHost, config.metricsPort,
                                                        [&] { return metrics.Render(gauges.Read()); });
        const int metricsPort = metricsServer->Start();
        if (metricsPort < 0) {
            LogLine("metrics_unavailable", LogLine::Level::Error)
                .Add("listen", config.metricsHost + ":" + std::to_string(config.metricsPort))
                .Add("reason", metricsServer->Error())
                .Write();
            metricsServer.reset();
        } else {
            std::cout << "metrics on http://" << config.metricsHost << ":" << metricsPort << "/metrics"
                      << std::endl;
            if (!config.metricsPortFile.empty() && !WritePortFile(config.metricsPortFile, metricsPort)) {
                std::cerr << "pawmark-server: cannot write " << config.metricsPortFile << "\n";
            }
        }
    }

    std::thread signalThread([&] {
        bool maintenance = config.maintenance;
        while (true) {
            int received = 0;
            if (sigwait(&signals, &received) != 0) continue;
            if (received == SIGUSR1) {
                maintenance = !maintenance;
                service.SetMaintenance(maintenance);
                LogLine("maintenance").Add("on", maintenance).Write();
                continue;
            }
            LogLine("shutting_down").Add("signal", received).Write();
            https.Stop();
            return;
        }
    });

    std::cout << "listening on https://" << config.listenHost << ":" << port << std::endl;
    if (!config.portFile.empty() && !WritePortFile(config.portFile, port)) {
        std::cerr << "pawmark-server: cannot write the port file " << config.portFile << ": "
                  << std::strerror(errno) << "\n";
    }
    const bool served = https.Serve();
    if (!served) {
        // Serving ended without a signal: wake the signal thread so it can finish.
        pthread_kill(signalThread.native_handle(), SIGTERM);
    }
    signalThread.join();
    metricsServer.reset();
    ledger.StopBlockMaker();
    store.reset();
    LogLine("stopped").Write();
    return served ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Request and TLS buffers freed after every request stay with the process rather than going back
    // to the kernel each time (each return cost a page fault per buffer on the next request); memory
    // still goes back once much of it is free.
    ::mallopt(M_MMAP_THRESHOLD, 4 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 4 << 20);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (std::find(args.begin(), args.end(), "--version") != args.end()) {
        std::cout << Engine::BuildInfo::VersionLine("pawmark-server") << "\n";
        return 0;
    }
    try {
        if (const auto status = OpsCommands::Run(args, std::cout, std::cerr)) return *status;
    } catch (const std::exception& error) {
        std::cerr << "pawmark-server: " << error.what() << "\n";
        return 1;
    }
    const ConfigResult loaded = LoadServerConfig(args);
    if (loaded.showHelp) {
        std::cout << ServerHelpText() << OpsCommands::HelpText();
        return 0;
    }
    if (!loaded.error.empty()) {
        std::cerr << "pawmark-server: " << loaded.error << "\n(see --help)\n";
        return 2;
    }
    try {
        return Run(loaded.config);
    } catch (const std::exception& error) {
        std::cerr << "pawmark-server: " << error.what() << "\n";
        return 1;
    }
}
