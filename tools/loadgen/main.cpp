// pawmark-loadgen: N concurrent keep-alive HTTPS clients with signed requests and heartbeats against a
// running pawmark-server; reports requests per second and p50/p99 latency.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tools/loadgen/LoadClient.h"

namespace {

struct Options {
    std::string host = "localhost";
    int port = 8443;
    std::string ca;
    int clients = 8;
    double seconds = 10;
    std::string prefix = "load";
};

void Usage() {
    std::cout << "usage: pawmark-loadgen --ca FILE [--host localhost] [--port 8443] [--clients 8] [--seconds 10]\n"
                 "                       [--prefix load]\n"
                 "Each client makes an account (prefix + number; 4 to 10 letters or digits in all), then loops\n"
                 "heartbeat, signed login, signed snack purchase on one keep-alive connection.\n";
}

int64_t Percentile(std::vector<int64_t>& values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    return values[at];
}

void Report(const char* name, std::vector<int64_t> values, double seconds) {
    const double rate = static_cast<double>(values.size()) / seconds;
    const int64_t p50 = Percentile(values, 0.50);
    const int64_t p99 = Percentile(values, 0.99);
    std::printf("%-10s %9zu requests %10.1f req/s   p50 %8.3f ms   p99 %8.3f ms\n", name, values.size(), rate,
                static_cast<double>(p50) / 1000.0, static_cast<double>(p99) / 1000.0);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help") {
            Usage();
            return 0;
        } else if (arg == "--host" && hasValue) {
            options.host = argv[++i];
        } else if (arg == "--port" && hasValue) {
            options.port = std::atoi(argv[++i]);
        } else if (arg == "--ca" && hasValue) {
            options.ca = argv[++i];
        } else if (arg == "--clients" && hasValue) {
            options.clients = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--seconds" && hasValue) {
            options.seconds = std::max(0.1, std::atof(argv[++i]));
        } else if (arg == "--prefix" && hasValue) {
            options.prefix = argv[++i];
        } else {
            Usage();
            return 2;
        }
    }
    if (options.ca.empty()) {
        Usage();
        return 2;
    }

    std::vector<std::unique_ptr<PawmarkLoad::LoadClient>> clients;
    for (int i = 0; i < options.clients; ++i) {
        clients.push_back(std::make_unique<PawmarkLoad::LoadClient>(options.host, options.port, options.ca,
                                                                    options.prefix + std::to_string(i)));
    }
    std::vector<std::thread> threads;
    std::vector<int> ready(clients.size(), 0);
    for (size_t i = 0; i < clients.size(); ++i) {
        threads.emplace_back([&, i] { ready[i] = clients[i]->CreateAccount() ? 1 : 0; });
    }
    for (auto& thread : threads) thread.join();
    threads.clear();
    if (std::count(ready.begin(), ready.end(), 1) != static_cast<long>(clients.size())) {
        std::cerr << "pawmark-loadgen: some accounts could not be made (ids taken? try another --prefix)\n";
        return 1;
    }

    const auto start = std::chrono::steady_clock::now();
    for (auto& client : clients) threads.emplace_back([&client, &options] { client->RunFor(options.seconds); });
    for (auto& thread : threads) thread.join();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::vector<int64_t> all, heartbeat, login, ledger;
    uint64_t errors = 0;
    for (const auto& client : clients) {
        const auto& samples = client->Results();
        heartbeat.insert(heartbeat.end(), samples.heartbeat.begin(), samples.heartbeat.end());
        login.insert(login.end(), samples.login.begin(), samples.login.end());
        ledger.insert(ledger.end(), samples.ledger.begin(), samples.ledger.end());
        errors += samples.errors;
    }
    all.insert(all.end(), heartbeat.begin(), heartbeat.end());
    all.insert(all.end(), login.begin(), login.end());
    all.insert(all.end(), ledger.begin(), ledger.end());
    std::printf("%d clients, %.1f s, %llu errors\n", options.clients, elapsed, static_cast<unsigned long long>(errors));
    Report("all", all, elapsed);
    Report("heartbeat", heartbeat, elapsed);
    Report("login", login, elapsed);
    Report("snack", ledger, elapsed);
    return errors == 0 ? 0 : 1;
}
