#include "game/processor/UserProcessor.h"

#include "engine/base/Debug.h"
#include "engine/core/SceneManager.h"
#include "game/common/BasicConstants.h"
#include "game/common/NetworkProtocolType.h"
#include "game/gamedata/PlayerManager.h"
#include "game/helper/FileHelper.h"
#include "game/helper/JsonHelper.h"
#include "game/interface/InterfaceManager.h"
#include "game/network/NetworkGenerator.h"
#include "game/network/NetworkManager.h"

namespace Pawmark::Processor {

namespace {
using Common::BasicConstants;
using Common::NetworkProtocolType;
using Engine::JsonValue;
using Helper::JsonHelper;

constexpr int32_t kUnregistrationKey = static_cast<int32_t>(NetworkProtocolType::UNREGISTRATION);
constexpr std::string_view kTitleSceneName = "TitleScene";
}  // namespace

Engine::Ref<UserProcessor> UserProcessor::instance;

UserProcessor* UserProcessor::Instance() { return instance.Get(); }

void UserProcessor::Awake() {
    if (!instance.Get()) instance = this;
    if (GameData::PlayerManager* player = GameData::PlayerManager::Instance()) {
        _requestUserId = player->GetPlayerName();
        _requestPrivateKey = player->PrivateKey();
    }
}

void UserProcessor::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void UserProcessor::RequestUnregistration() {
    Network::NetworkManager* network = Network::NetworkManager::Instance();
    if (!network) return;
    JsonValue body = Network::NetworkGenerator::MakeSignedGameRequest(
        NetworkProtocolType::UNREGISTRATION,
        Network::NetworkGenerator::MakeDefaultCheckData(NetworkProtocolType::UNREGISTRATION), _requestUserId,
        _requestPrivateKey);
    network->ExecuteNetwork(NetworkProtocolType::UNREGISTRATION, std::move(body), this, "SuccessUnregistration",
                            "FailUnregistration");
    if (Interface::InterfaceManager* interface = Interface::InterfaceManager::Instance()) {
        interface->ShowSpinner(kUnregistrationKey);
    }
}

// The account goes when the unregistration comes back in a block; until then spinner key 19 stays.
void UserProcessor::SuccessUnregistration(const JsonValue&) {}

void UserProcessor::FailUnregistration(const JsonValue& reply) {
    Interface::InterfaceManager* interface = Interface::InterfaceManager::Instance();
    if (!interface) return;
    if (JsonHelper::HasMember(reply, "error_code")) {
        interface->ShowNetworkErrorPopup(JsonHelper::GetInt(reply, "error_code", 0));
    }
    interface->HideSpinner(kUnregistrationKey);
}

void UserProcessor::ParsingResultSuccessUnregistration(const JsonValue& transaction) {
    if (!JsonHelper::HasData(transaction)) return;
    if (!Helper::FileHelper::DeleteFile(BasicConstants::USER_ID_FILE_NAME, BasicConstants::FILE_EXTENSION)) {
        Engine::Debug::LogError("the user id file could not be deleted");
    }
    if (!Helper::FileHelper::DeleteFile(BasicConstants::PRIVATE_KEY_FILE_NAME, BasicConstants::FILE_EXTENSION)) {
        Engine::Debug::LogError("the private key file could not be deleted");
    }
    if (Interface::InterfaceManager* interface = Interface::InterfaceManager::Instance()) {
        interface->ClearSpinnerKeySet();
    }
    Engine::SceneManager::LoadScene(kTitleSceneName);
}

void UserProcessor::ParsingResultFailUnregistration(const JsonValue& transaction) {
    const JsonValue* addData = transaction.IsObject() ? transaction.Find("add_data") : nullptr;
    if (!addData || addData->IsNone()) return;
    if (Interface::InterfaceManager* interface = Interface::InterfaceManager::Instance()) {
        interface->ShowNetworkErrorPopup(JsonHelper::GetInt(*addData, "error_result", 0));
    }
}

void UserProcessor::RegisterMembers(Engine::TypeInfo<UserProcessor>& info) {
    info.Method("SuccessUnregistration", &UserProcessor::SuccessUnregistration)
        .Method("FailUnregistration", &UserProcessor::FailUnregistration);
}

}  // namespace Pawmark::Processor

ENGINE_REGISTER_COMPONENT(Pawmark::Processor::UserProcessor)
