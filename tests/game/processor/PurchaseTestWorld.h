#pragma once

// A test world for the mail, pedigree and gem purchase processors: the transport's world (shipped
// resources, scripted web backend, widget root for popups, collected log lines) with a player that has
// a real key pair, and the sound and store state forgotten between tests.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/JsonValue.h"
#include "engine/core/MainThreadDispatcher.h"
#include "game/crypto/PawmarkCrypto.h"
#include "game/purchase/InAppPurchaseService.h"
#include "game/purchase/SandboxStoreSettings.h"
#include "game/sound/SoundManager.h"
#include "tests/game/transport/TransportTestWorld.h"

namespace Pawmark::Testing {

class PurchaseTestWorld : public TransportTestWorld {
protected:
    static constexpr const char* kUserId = "tabby01";

    void SetUp() override {
        TransportTestWorld::SetUp();
        std::string signature;
        Utils::PawmarkCrypto::CryptoGenerateKey("", _privateKey, _publicKey, signature);
        ASSERT_FALSE(_privateKey.empty()) << "the signing library could not be loaded";
        Player().SetPlayerName(kUserId);
        Player().SetPrivateKey(_privateKey);
    }

    std::string_view FolderPrefix() const override { return "pawmark_mailpurchase_"; }

    void ForgetFeatureManagers() override {
        Engine::MainThreadDispatcher::Clear();
        Sound::SoundManager::ResetInstanceState();
        Purchase::InAppPurchaseService::ResetStoreState();
        Purchase::SandboxStoreSettings::Reset();
    }

    // The parsed text, or a None value when it is not JSON.
    static Engine::JsonValue ParseJson(std::string_view text) {
        std::optional<Engine::JsonValue> parsed = Engine::JsonValue::Parse(text);
        return parsed ? std::move(*parsed) : Engine::JsonValue();
    }

    static std::vector<std::string> MemberNames(const Engine::JsonValue& value) {
        std::vector<std::string> names;
        for (const auto& member : value.Members()) names.push_back(member.first);
        return names;
    }

    // Whether the request's signature is the player's over its "data" text.
    bool SignedByPlayer(const Engine::JsonValue& body) const {
        std::string result;
        return Utils::PawmarkCrypto::CryptoCheckVerify(_publicKey, body["data"].AsString(),
                                                       body["signature"].AsString(), result);
    }

    static const std::set<int32_t>& SpinnerKeys() { return Interface().SpinnerKeySet(); }

    std::string _privateKey;
    std::string _publicKey;
};

}  // namespace Pawmark::Testing
