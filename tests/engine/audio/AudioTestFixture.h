#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Resources.h"
#include "tests/engine/core/EngineTestFixture.h"
#include "tests/support/TestPaths.h"

namespace AudioTest {

// The engine fixture (a clean world, a private preferences file and temporary folder, the log
// captured) on the null audio backend, with the project's resource root so the shipped clips load.
class AudioFixture : public EngineTest::EngineFixture {
protected:
    void SetUp() override {
        _previousRoot = Engine::Resources::Root();
        EngineFixture::SetUp();
        Engine::AudioBackend::SetCurrent(nullptr);
        Engine::Resources::SetRoot(PawmarkTest::TestPaths::ResourceRoot());
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Engine::AudioBackend::SetCurrent(nullptr);
        Engine::Resources::SetRoot(_previousRoot);
    }

    bool Logged(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

private:
    std::string _previousRoot;
};

}  // namespace AudioTest
