#pragma once

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/World.h"

namespace Pawmark::Testing {

// A fixture for one run-long manager component: every test starts and ends with an empty world and
// the manager forgotten, so that the next test may create it again; the application runs meanwhile.
template <typename Manager>
class ManagerWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::World::Reset();
        Manager::ResetInstanceState();
        Engine::Application::SetRunning(true);
    }
    void TearDown() override {
        Engine::World::Reset();
        Manager::ResetInstanceState();
    }
};

}  // namespace Pawmark::Testing
