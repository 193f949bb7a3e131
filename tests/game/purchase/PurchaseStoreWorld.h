/*
 * Gives purchase tests a fixture that resets process-wide engine and store state on both sides of
 * each test and keeps log lines in two lists, errors apart from the rest. A derived fixture that
 * overrides SetUp or TearDown has to call the one here as well. Tests move the world on by hand
 * through Step and search the collected lines with the Logged helpers.
 */
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/base/JsonValue.h"
#include "engine/core/Application.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/World.h"
#include "game/purchase/InAppPurchaseService.h"
#include "game/purchase/SandboxStoreSettings.h"

namespace Pawmark::Purchase::Testing {

// A fresh world, no platform store and no store key per test; log lines are collected.
class PurchaseStoreWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this, so it must not stay installed longer than the fixture lives.
        _previousSink = Engine::Debug::SetSink([this](bool isError, std::string_view line) {
            (isError ? _errorLines : _logLines).emplace_back(line);
        });
        Engine::World::Reset();
        Engine::MainThreadDispatcher::Clear();
        Engine::Application::SetRunning(true);
        InAppPurchaseService::ResetStoreState();
        SandboxStoreSettings::Reset();
    }

    void TearDown() override {
        Engine::World::Reset();
        Engine::MainThreadDispatcher::Clear();
        InAppPurchaseService::ResetStoreState();
        SandboxStoreSettings::Reset();
        // Restored last, so that lines logged during the resets above still go to this fixture's
        // lists.
        Engine::Debug::SetSink(_previousSink);
    }

    static void Step(int frames = 1) { Engine::World::StepFrames(frames, 0.1f); }

    // The parsed text, or a None value when it is not JSON.
    static Engine::JsonValue ParseJson(std::string_view text) {
        std::optional<Engine::JsonValue> parsed = Engine::JsonValue::Parse(text);
        return parsed ? std::move(*parsed) : Engine::JsonValue();
    }

    bool Logged(std::string_view text) const { return Contains(_logLines, text); }
    bool LoggedError(std::string_view text) const { return Contains(_errorLines, text); }
    bool LoggedAnywhere(std::string_view text) const { return Logged(text) || LoggedError(text); }
    static bool Contains(const std::vector<std::string>& lines, std::string_view text) {
        for (const auto& line : lines) {
            // A case-sensitive substring match, so a test can name just the telling part of a
            // line.
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::vector<std::string> _logLines;
    std::vector<std::string> _errorLines;
    Engine::Debug::Sink _previousSink;
};

}  // namespace Pawmark::Purchase::Testing
