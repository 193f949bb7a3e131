#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/E2eHarness.h"

namespace PawmarkE2e {

// A real pawmark-server on a loopback port with a fresh data directory, fast blocks and a trusted
// sandbox store key, and headless bots against it, each with its own data directory. The content
// tables are the shipped ones, except that a cat loses a satiety point every second, so that feeding
// shows within a test.
class E2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::signal(SIGPIPE, SIG_IGN);
        _resources =
            MakeResourceRoot(_dir.Path(), {{"Contents/cat_satietytime.json", "[{\"satiety_time_sec\": 1}]"}});
        _storeKey = MakeStoreKey(_dir.Path());
        ASSERT_FALSE(_storeKey.publicKey.empty()) << "pawmark-storekey gave no key";
        _server = std::make_unique<ServerProcess>(
            _dir.Path() + "/server", _resources,
            std::vector<std::string>{"--block-interval-ms", "100", "--hash-check-probability",
                                     _hashCheckProbability, "--seed", "11", "--growth-seconds", "3600",
                                     "--store-public-key", _storeKey.publicKey});
        try {
            _server->Start();
        } catch (const std::exception& error) {
            FAIL() << error.what();
        }
    }

    void TearDown() override {
        if (HasFailure()) {
            for (const auto& bot : _bots) std::cerr << bot->Transcript() << "\n";
            if (_server) std::cerr << "---- server log\n" << _server->LogText() << "\n";
        }
        for (const auto& bot : _bots) bot->Quit(5);
        _bots.clear();
        _server.reset();
    }

    // A bot that plays standard input line by line, or the given script file.
    BotProcess& NewBot(const std::string& name, const std::string& script = "-") {
        auto bot = std::make_unique<BotProcess>(
            name, _dir.Path() + "/bot-" + name,
            std::vector<std::string>{
                "--server-host", "localhost", "--server-port", std::to_string(_server->Port()), "--ca-file",
                _server->CaPath(), "--resource-root", _resources, "--store-key-file",
                _storeKey.privateKeyFile, "--heartbeat-interval", "0.2", "--command-timeout", "20"});
        std::string error;
        EXPECT_TRUE(bot->Start(error, script)) << error;
        _bots.push_back(std::move(bot));
        return *_bots.back();
    }

    // Sign-up on the title screen, then the automatic login from the saved account files.
    static void SignUpAndLogIn(BotProcess& bot, const std::string& userId) {
        const JsonValue signup = bot.Run("signup " + userId);
        ASSERT_EQ(signup["result"].AsString(), "completed") << signup.ToJson();
        ASSERT_TRUE(signup["account_saved"].AsBool())
            << "the account files are written once the block has it";
        const JsonValue login = bot.Run("login");
        ASSERT_EQ(login["result"].AsString(), "completed") << login.ToJson();
        ASSERT_EQ(bot.State()["user_id"].AsString(), userId);
        ASSERT_EQ(bot.State()["scene"].AsString(), "MainScene");
    }

    // Runs a line that must end with its request carried out and no error shown.
    static JsonValue RunOk(BotProcess& bot, const std::string& line) {
        JsonValue done = bot.Run(line);
        EXPECT_EQ(done["result"].AsString(), "completed")
            << bot.Name() << ": " << line << " -> " << done.ToJson();
        EXPECT_EQ(done["errors"].Count(), 0u) << bot.Name() << ": " << line << " -> " << done.ToJson();
        return done;
    }

    static std::vector<int64_t> CatSerials(const JsonValue& state) { return Serials(state["cats"]); }

    // Opens a new player's free box: the serial of the cat it gave (-1 when it gave none).
    static int64_t FreeBoxCat(BotProcess& bot) {
        RunOk(bot, "free_box");
        return NewCat(JsonValue(), bot.State());
    }

    // The serial that `after` owns and `before` did not (-1 when none or several); the starter cat 0
    // never counts.
    static int64_t NewCat(const JsonValue& before, const JsonValue& after) {
        int64_t found = -1;
        int count = 0;
        for (int64_t serial : CatSerials(after)) {
            if (serial != 0 && FindCat(before, serial).IsNone()) {
                found = serial;
                ++count;
            }
        }
        return count == 1 ? found : -1;
    }

    // How often a heartbeat reply orders the client to hash a block.
    std::string _hashCheckProbability = "0";
    TempDir _dir;
    std::string _resources;
    StoreKey _storeKey;
    std::unique_ptr<ServerProcess> _server;
    std::vector<std::unique_ptr<BotProcess>> _bots;
};

}  // namespace PawmarkE2e
