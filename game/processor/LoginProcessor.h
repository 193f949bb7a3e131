#pragma once

#include <string>

#include "engine/base/JsonValue.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/processor/PlayerAccount.h"
#include "game/processor/RegisteredProcessor.h"

namespace Pawmark::Processor {

// Creates accounts, logs in with the stored or the typed user id and private key, fills the player
// state from the login reply and the two market lists, and then loads the main scene in the
// background. An account exists on the device only once its creation has come back in a block: then
// the private-key file and the user-id file are written.
class LoginProcessor : public RegisteredProcessor<LoginProcessor> {
public:
    // The sign-up or login in progress.
    const std::string& CreateUserId() const { return _createUserId; }
    void SetCreateUserId(std::string userId) { _createUserId = std::move(userId); }
    const std::string& CreatePublicKey() const { return _createPublicKey; }
    void SetCreatePublicKey(std::string publicKey) { _createPublicKey = std::move(publicKey); }

    // Makes a key pair and sends the account creation; false (nothing sent) for an empty id.
    bool SignUp(const std::string& userId);
    void RequestAuthCreate(const std::string& publicKey, const Engine::JsonValue& data,
                           const std::string& signature);

    // A manual login; false (nothing sent) when the id or the key is empty.
    bool Login(const std::string& userId, const std::string& privateKey);
    void RequestLogin(const std::string& userId, const std::string& privateKey);
    // The login with the id and key read from the account files.
    void RequestAutoLogin(const std::string& userId, const std::string& privateKey);

    // The two market lists fetched after a login, for the user id of the user-id file.
    void RequestGetPetShopCatList();
    void RequestGetCrossBreedCatList();

    void ParsingLogin(const Engine::JsonValue& reply);
    void ParsingGetAuctionCatList(const Engine::JsonValue& reply);
    void ParsingGetBreedAuctionCatList(const Engine::JsonValue& reply);

    // The account's creation came back in a block, carried out or refused.
    void ParsingResultSuccessAuthCreate(const Engine::JsonValue& transaction);
    void ParsingResultFailAuthCreate(const Engine::JsonValue& transaction);

    // Reply handlers, called by name.
    void SuccessAuthCreate(const Engine::JsonValue& reply);
    void FailAuthCreate(const Engine::JsonValue& reply);
    void SuccessLogin(const Engine::JsonValue& reply);
    void FailLogin(const Engine::JsonValue& reply);
    void SuccessAutoLogin(const Engine::JsonValue& reply);
    void FailAutoLogin(const Engine::JsonValue& reply);
    void SuccessGetAuctionCatList(const Engine::JsonValue& reply);
    void FailGetAuctionCatList(const Engine::JsonValue& reply);
    void SuccessGetBreedAuctionCatList(const Engine::JsonValue& reply);
    void FailGetBreedAuctionCatList(const Engine::JsonValue& reply);

    // Whether each market list has arrived since the processor was created.
    bool ResponsePetShopData() const { return _responsePetShopData; }
    bool ResponseCrossBreedData() const { return _responseCrossBreedData; }

    static void RegisterMembers(Engine::TypeInfo<LoginProcessor>& info);

private:
    void SendLogin(const std::string& userId, const std::string& privateKey,
                   PlayerAccount::Requester requester);
    // Applies a login reply; writes the account files first for a manual login.
    void CompleteLogin(const Engine::JsonValue& reply, bool writeAccountFiles);
    static bool WriteAccountFiles(const std::string& userId, const std::string& privateKey);
    // Loads the main scene once both market lists have arrived.
    void EnterMainSceneWhenReady();

    std::string _createUserId;
    std::string _createPublicKey;
    std::string _createPrivateKey;
    bool _responsePetShopData = false;
    bool _responseCrossBreedData = false;
    // The main scene is loaded once per login, however many list replies arrive.
    bool _mainSceneRequested = false;
};

}  // namespace Pawmark::Processor
