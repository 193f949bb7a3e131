#pragma once

// Pieces every game test world is built from: the shipped resources, a private folder per test, the
// singletons a reset world forgets, and checks on the processors' method tables and the error popup.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/JsonValue.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/common/OperationTable.h"
#include "game/gamedata/PlayerManager.h"
#include "game/interface/InterfaceManager.h"
#include "game/interface/NetworkErrorPopup.h"
#include "game/language/LanguageManager.h"
#include "game/network/NetworkManager.h"
#include "game/resource/ResourceManager.h"
#include "tests/support/TestPaths.h"

namespace Pawmark::Testing {

// The shipped resources: PAWMARK_RESOURCE_ROOT as the test runner sets it, else the repository's.
inline std::filesystem::path ShippedResourceRoot() {
    return std::filesystem::path(PawmarkTest::TestPaths::ResourceRoot());
}

// An empty temporary folder for the running test, named after prefix, the process and the test, so that
// tests run in parallel never share one.
inline std::filesystem::path FreshTestFolder(std::string_view prefix) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / (std::string(prefix) + std::to_string(::getpid()) + "_" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The managers the transport and the player state keep across scenes; a reset world may create them again.
inline void ForgetCoreManagers() {
    Interface::InterfaceManager::ResetInstanceState();
    Language::LanguageManager::ResetInstanceState();
    Network::NetworkManager::ResetInstanceState();
    GameData::PlayerManager::ResetInstanceState();
    Resource::ResourceManager::ResetInstanceState();
}

// Every reply handler that the operation table names for the requests of className can be called by
// name on the processor with a reply.
inline void ExpectHandlersCallableByName(Engine::Component& processor, std::string_view className) {
    int found = 0;
    const std::string prefix = std::string(className) + ".";
    for (const Common::OperationTable::Operation& operation : Common::OperationTable::Operations()) {
        if (!operation.requester.starts_with(prefix)) continue;
        ++found;
        EXPECT_TRUE(processor.Invoke(operation.successHandler, Engine::JsonValue::MakeObject()))
            << operation.successHandler;
        EXPECT_TRUE(processor.Invoke(operation.failHandler, Engine::JsonValue::MakeObject()))
            << operation.failHandler;
    }
    EXPECT_GT(found, 0);
}

// The first processor of its type is the registered one: a second one does not replace it, and once
// the first is destroyed none is handed out.
template <class T>
void ExpectFirstInstanceRegisteredUntilDestroyed(T& first) {
    EXPECT_EQ(T::Instance(), &first);
    EXPECT_NE(Engine::GameObject::Create("Second")->AddComponent<T>(), nullptr);
    EXPECT_EQ(T::Instance(), &first);
    Engine::GameObject::Destroy(first.gameObject());
    Engine::World::StepFrames(1, 0.1f);
    EXPECT_EQ(T::Instance(), nullptr) << "a destroyed processor is not handed out";
}

// The error code of the network error popup on screen, or nothing.
inline std::optional<int32_t> ShownErrorCode() {
    Interface::InterfaceManager* interface = Interface::InterfaceManager::Instance();
    Engine::GameObject* popup = interface ? interface->NetworkErrorPopupObject() : nullptr;
    auto* component = popup ? popup->GetComponent<Interface::NetworkErrorPopup>() : nullptr;
    if (!component) return std::nullopt;
    return component->ErrorCode();
}

}  // namespace Pawmark::Testing
