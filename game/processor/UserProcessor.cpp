/*
 * Sends a signed request to unregister the player and, once the matching transaction comes back,
 * erases the local identity and returns to the title scene. A direct reply and a transaction are
 * separate events: the successful reply changes nothing here, and only the successful transaction
 * deletes files. Both failure paths just pass their data to ProcessorNotices, so the account files
 * stay in place.
 */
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
#include "game/processor/ProcessorNotices.h"

namespace Pawmark::Processor {

namespace {
using Common::BasicConstants;
using Common::NetworkProtocolType;
using Engine::JsonValue;
using Helper::JsonHelper;

constexpr std::string_view kTitleSceneName = "TitleScene";
}  // namespace

void UserProcessor::Awake() {
    // The base call registers the instance and installs the time-out notice; an override that left
    // it out would lose both.
    RegisteredProcessor::Awake();
    _account.Load();
}

void UserProcessor::RequestUnregistration() {
    _account.SendSigned(this, NetworkProtocolType::UNREGISTRATION,
                        Network::NetworkGenerator::MakeDefaultCheckData(NetworkProtocolType::UNREGISTRATION));
}

// The account goes when the unregistration comes back in a block; until then spinner key 19 stays.
void UserProcessor::SuccessUnregistration(const JsonValue&) {}

void UserProcessor::FailUnregistration(const JsonValue& reply) {
    ProcessorNotices::FailReply(reply, NetworkProtocolType::UNREGISTRATION);
}

void UserProcessor::ParsingResultSuccessUnregistration(const JsonValue& transaction) {
    // Returning before the first deletion keeps the user id and private key when the transaction
    // carries no data.
    if (!JsonHelper::HasData(transaction)) return;
    // A failed deletion is logged and not fatal, so the key file is still tried and the title
    // scene still loads.
    if (!Helper::FileHelper::DeleteFile(BasicConstants::USER_ID_FILE_NAME, BasicConstants::FILE_EXTENSION)) {
        Engine::Debug::LogError("the user id file could not be deleted");
    }
    if (!Helper::FileHelper::DeleteFile(BasicConstants::PRIVATE_KEY_FILE_NAME,
                                        BasicConstants::FILE_EXTENSION)) {
        Engine::Debug::LogError("the private key file could not be deleted");
    }
    // The successful reply left the spinner key set, so the whole set is emptied before the scene
    // changes.
    if (Interface::InterfaceManager* interface = Interface::InterfaceManager::Instance()) {
        interface->ClearSpinnerKeySet();
    }
    Engine::SceneManager::LoadScene(kTitleSceneName);
}

void UserProcessor::ParsingResultFailUnregistration(const JsonValue& transaction) {
    ProcessorNotices::ShowTransactionError(transaction);
}

void UserProcessor::RegisterMembers(Engine::TypeInfo<UserProcessor>& info) {
    info.Method("SuccessUnregistration", &UserProcessor::SuccessUnregistration)
        .Method("FailUnregistration", &UserProcessor::FailUnregistration);
}

}  // namespace Pawmark::Processor

ENGINE_REGISTER_COMPONENT(Pawmark::Processor::UserProcessor)
