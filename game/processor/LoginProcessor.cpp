/*
 * Takes a player from sign-up or login to the main scene. Requests go out through PlayerAccount,
 * and replies come back to the Success and Fail handlers registered by name at the end. Each
 * attempt first puts its id and private key in the _create fields, where the later handlers pick
 * them up, so a new attempt replaces the previous one. A successful login fills PlayerManager and
 * then asks for the two market lists; each list reply sets a flag, and the scene loads when both
 * are set. A sign-up ends later, when its transaction is handed to ParsingResultSuccessAuthCreate
 * or ParsingResultFailAuthCreate.
 */
#include "game/processor/LoginProcessor.h"

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/common/BasicConstants.h"
#include "game/common/MessageType.h"
#include "game/common/NetworkErrorCode.h"
#include "game/common/NetworkProtocolType.h"
#include "game/crypto/PawmarkCrypto.h"
#include "game/gamedata/CatRecordParser.h"
#include "game/gamedata/PlayerManager.h"
#include "game/helper/DateTime.h"
#include "game/helper/FileHelper.h"
#include "game/helper/JsonHelper.h"
#include "game/interface/InterfaceManager.h"
#include "game/network/NetworkGenerator.h"
#include "game/network/NetworkManager.h"
#include "game/processor/HeartBeatProcessor.h"
#include "game/processor/MarketList.h"
#include "game/processor/PlayerAccount.h"
#include "game/processor/ProcessorNotices.h"
#include "game/resource/ResourceManager.h"

namespace Pawmark::Processor {

namespace {
using Common::BasicConstants;
using Common::NetworkProtocolType;
using Engine::JsonValue;
using GameData::CatRecordParser;
using GameData::PlayerManager;
using Helper::FileHelper;
using Helper::JsonHelper;
using Network::NetworkGenerator;
using Network::NetworkManager;
using ProcessorNotices::FailReply;
using ProcessorNotices::HideSpinner;
// Gives a pointer to the named member; a missing one is null, so the result is tested before each
// use below.
constexpr auto Member = JsonHelper::Member;

// The spinner is keyed by operation number, so a handler must release the key of the same
// operation its request was sent with.
constexpr int32_t Key(NetworkProtocolType type) {
    return static_cast<int32_t>(type);
}
constexpr std::string_view kMainSceneName = "MainScene";
// The scene object of the title screen's manager, which redraws the login panel.
constexpr std::string_view kTitleManagerObjectName = "TitleManager";

// May be null, so callers test the result before using it.
Interface::InterfaceManager* Interface() {
    return Interface::InterfaceManager::Instance();
}

// The newest block hash goes to the transport and to the heartbeat, which starts polling with it.
void StoreBlockHash(const std::string& blockHash) {
    // The two receivers are checked separately, so a scene without one of them still updates the
    // other.
    if (NetworkManager* network = NetworkManager::Instance()) network->SetBlockHash(blockHash);
    if (HeartBeatProcessor* heartBeat = HeartBeatProcessor::Instance()) heartBeat->SetBlockHash(blockHash);
}

// A missing or unreadable file gives an empty id instead of an error.
std::string ReadUserIdFile() {
    return FileHelper::ReadStringFromFileOnStorage(BasicConstants::USER_ID_FILE_NAME,
                                                   BasicConstants::FILE_EXTENSION)
        .value_or("");
}
}  // namespace

bool LoginProcessor::SignUp(const std::string& userId) {
    if (userId.empty()) return false;
    // Built once and used twice: the signature is made over this data and the same data is sent,
    // so it must not change between the two.
    JsonValue data = NetworkGenerator::MakeCreateAccoundData(userId);
    std::string privateKey;
    std::string publicKey;
    std::string signature;
    // Takes the text to sign and fills the three strings after it: private key, public key and
    // signature.
    Utils::PawmarkCrypto::CryptoGenerateKey(NetworkGenerator::GetSignedData(data), privateKey, publicKey,
                                            signature);
    // Set before the request goes out, because the transaction that confirms the account arrives
    // much later. The id and private key are then written to the account files from these fields.
    _createUserId = userId;
    _createPublicKey = publicKey;
    _createPrivateKey = privateKey;
    RequestAuthCreate(publicKey, data, signature);
    return true;
}

void LoginProcessor::RequestAuthCreate(const std::string& publicKey, const JsonValue& data,
                                       const std::string& signature) {
    // Uses the plain Send, since SignUp has already made the signature with the new key.
    PlayerAccount::Send(this, NetworkProtocolType::CREATE_ACCOUNT,
                        NetworkGenerator::MakeCreateAccount(publicKey, data, signature));
}

bool LoginProcessor::Login(const std::string& userId, const std::string& privateKey) {
    // The empty check is made here only; RequestLogin and RequestAutoLogin send whatever they are
    // given.
    if (userId.empty() || privateKey.empty()) return false;
    RequestLogin(userId, privateKey);
    return true;
}

void LoginProcessor::RequestLogin(const std::string& userId, const std::string& privateKey) {
    // The typed and the stored login send the same LOGIN operation and differ only in the
    // requester, Primary here and Alternate in RequestAutoLogin.
    SendLogin(userId, privateKey, PlayerAccount::Requester::Primary);
}

void LoginProcessor::RequestAutoLogin(const std::string& userId, const std::string& privateKey) {
    SendLogin(userId, privateKey, PlayerAccount::Requester::Alternate);
}

void LoginProcessor::SendLogin(const std::string& userId, const std::string& privateKey,
                               PlayerAccount::Requester requester) {
    // Kept for CompleteLogin, which hands them to PlayerManager when the reply arrives and, for a
    // typed login, writes them to the account files.
    _createUserId = userId;
    _createPrivateKey = privateKey;
    // Signs with the id and key passed in, because PlayerManager receives them only after the
    // login has succeeded.
    PlayerAccount(userId, privateKey)
        .SendSigned(this, NetworkProtocolType::LOGIN,
                    NetworkGenerator::MakeDefaultCheckData(NetworkProtocolType::LOGIN), requester);
}

// The lists asked for at login go out without the spinner.
void LoginProcessor::RequestGetPetShopCatList() {
    // The id comes from the user id file and not from _createUserId, so after a typed login this
    // must run once WriteAccountFiles has succeeded.
    PlayerAccount::Send(this, NetworkProtocolType::GET_AUCTION_CAT_LIST,
                        NetworkGenerator::MakeGetDataRequest(ReadUserIdFile()),
                        PlayerAccount::Requester::Alternate);
}

void LoginProcessor::RequestGetCrossBreedCatList() {
    PlayerAccount::Send(this, NetworkProtocolType::GET_BREED_AUCTION_CAT_LIST,
                        NetworkGenerator::MakeGetDataRequest(ReadUserIdFile()),
                        PlayerAccount::Requester::Alternate);
}

// ---- account creation ---------------------------------------------------------------------------

void LoginProcessor::SuccessAuthCreate(const JsonValue& reply) {
    // The account is made once its creation comes back in a block; until then spinner key 1 stays.
    if (!JsonHelper::HasData(reply)) return;
    // Until a hash is stored the heartbeat sends nothing, so the creation could not come back and
    // the account files would stay unwritten.
    StoreBlockHash(JsonHelper::GetString(reply, "last_block_hash", ""));
}

void LoginProcessor::FailAuthCreate(const JsonValue& reply) {
    // Nothing has been written to disk for this sign-up yet, so there is no file to undo.
    FailReply(reply, NetworkProtocolType::CREATE_ACCOUNT);
}

void LoginProcessor::ParsingResultSuccessAuthCreate(const JsonValue& transaction) {
    if (!JsonHelper::HasData(transaction)) return;
    // If a file cannot be written, the method stops here: the title screen is not told of the
    // account and the sign-up popup stays open.
    if (!WriteAccountFiles(_createUserId, _createPrivateKey)) return;
    // The title screen now offers the automatic login with the new account.
    if (Engine::GameObject* titleManager = Engine::GameObject::Find(kTitleManagerObjectName)) {
        titleManager->SendMessage("UpdateLoginUI");
    }
    if (Interface::InterfaceManager* interface = Interface()) interface->HideSignUpPopup();
}

void LoginProcessor::ParsingResultFailAuthCreate(const JsonValue& transaction) {
    if (!JsonHelper::HasData(transaction)) return;
    Engine::Debug::Log("account creation refused: " + _createUserId);
    // The id was taken: the open sign-up popup says so and stays open for another try.
    if (Interface::InterfaceManager* interface = Interface()) {
        // The popup object is null when there is none to tell; the refusal is then only logged.
        if (Engine::GameObject* signUp = interface->SignUpPopupObject())
            signUp->SendMessage("UpdateAlreadyExistsID");
    }
}

// ---- login ----------------------------------------------------------------------------------------

void LoginProcessor::SuccessLogin(const JsonValue& reply) {
    // The id and key were typed, so they still have to be written to the account files.
    CompleteLogin(reply, true);
}

void LoginProcessor::SuccessAutoLogin(const JsonValue& reply) {
    // The id and key were read from the account files, so writing them again is not needed.
    CompleteLogin(reply, false);
}

void LoginProcessor::CompleteLogin(const JsonValue& reply, bool writeAccountFiles) {
    if (!JsonHelper::HasData(reply)) return;
    if (PlayerManager* player = PlayerManager::Instance()) {
        // A first value from the login attempt; ParsingLogin sets the name again from the reply's
        // user_id when there is a result.
        player->SetPlayerName(_createUserId);
        player->SetPrivateKey(_createPrivateKey);
    }
    // Runs before ParsingLogin and the list requests. A failed write therefore leaves the player's
    // cats and mail as they were, and the list requests find the new id in its file.
    if (writeAccountFiles && !WriteAccountFiles(_createUserId, _createPrivateKey)) {
        // Without its files the account could not be used again; the player stays on the title screen
        // and may try again, so the spinner must not stay up.
        HideSpinner(Key(NetworkProtocolType::LOGIN));
        return;
    }
    // Must come before the list requests: it empties the market collections, and would wipe a list
    // that had already been filled in.
    ParsingLogin(reply);
    HideSpinner(Key(NetworkProtocolType::LOGIN));
    RequestGetPetShopCatList();
    RequestGetCrossBreedCatList();
}

void LoginProcessor::FailLogin(const JsonValue& reply) {
    // A wrong id or key is the login popup's own message, not an error popup.
    if (Interface::InterfaceManager* interface = Interface()) {
        if (Engine::GameObject* loginPopup = interface->LoginPopupObject())
            loginPopup->SendMessage("UpdateFailLoginUI");
    }
    // A reply without an error code gets no network popup; the message to the login popup is all
    // the player sees.
    if (JsonHelper::HasMember(reply, "error_code")) {
        const int32_t errorCode = JsonHelper::GetInt(reply, "error_code", 0);
        // The two codes that mean a wrong key or an unknown user are already covered by the login
        // popup. With KEY_ERROR only that popup reacts; with some other code the network error
        // popup is shown as well.
        if (errorCode != static_cast<int32_t>(Common::NetworkErrorCode::KEY_ERROR) &&
            errorCode != static_cast<int32_t>(Common::NetworkErrorCode::NOT_EXISTS_USER)) {
            if (Interface::InterfaceManager* interface = Interface())
                interface->ShowNetworkErrorPopup(errorCode);
        }
    }
    // Reached on every path, whatever the error code, so the login spinner cannot stay up after a
    // failure.
    HideSpinner(Key(NetworkProtocolType::LOGIN));
}

void LoginProcessor::FailAutoLogin(const JsonValue& reply) {
    // Takes the shared failure path and leaves the login popup alone, because the id and key were
    // not typed there.
    FailReply(reply, NetworkProtocolType::LOGIN);
}

void LoginProcessor::ParsingLogin(const JsonValue& reply) {
    PlayerManager* player = PlayerManager::Instance();
    if (!player || !JsonHelper::HasData(reply)) return;

    // Emptied first so that a second login cannot mix the previous cats and mail with the new
    // ones. Owned cats and mail are refilled below, the market cats mainly by the list replies
    // that follow.
    player->ClearOwnedCat();
    player->ClearCrossBreedCat();
    player->ClearPetShopMyCat();
    player->ClearPetShopUserCat();
    player->ClearReceiveMail();
    player->ClearSendMail();

    // Read once, so the starter cat and the time delay rest on the same instant.
    const Helper::DateTime now = Helper::DateTime::Now();
    if (Resource::ResourceManager* resources = Resource::ResourceManager::Instance()) {
        player->SetStarterCat(resources->GetDefaultCat(), now);
    }

    const std::string blockHash = JsonHelper::GetString(reply, "last_block_hash", "");
    const std::string serverDate = JsonHelper::GetString(reply, "date", "");
    if (std::optional<Helper::DateTime> serverNow = Helper::DateTime::Parse(serverDate)) {
        // The delay is device time minus server time. With the device at 12:00:10 and the server
        // at 12:00:00 it is plus 10 seconds, so subtracting it from device time gives server time.
        // An unreadable date leaves the earlier delay in place.
        player->SetTimeDelay(now - *serverNow);
    } else {
        Engine::Debug::LogError("login reply without a readable date: " + serverDate);
    }
    // Stored before the result is looked at, so the hash is passed on even when the reply has no
    // result section.
    StoreBlockHash(blockHash);

    const JsonValue* result = Member(reply, "result");
    if (!result) return;
    player->SetPlayerName(JsonHelper::GetString(*result, "user_id", ""));
    // Gem and snack counts fall back to 0 when the reply leaves them out.
    player->SetPlayerGem(JsonHelper::GetULong(*result, "gem", 0));
    player->SetPlayerSnack(JsonHelper::GetULong(*result, "food_count", 0));
    // Checked first because the fallback is an empty string, which would otherwise replace the
    // schedule already held.
    if (JsonHelper::HasMember(*result, "next_cat_box_date")) {
        player->SetNextCatBoxOpenSchedule(JsonHelper::GetString(*result, "next_cat_box_date", ""));
    }

    // Each section is optional: a missing one, or one of the wrong JSON kind, is skipped and the
    // rest of the reply is still read.
    if (const JsonValue* catInfo = Member(*result, "cat_info")) {
        if (const JsonValue* catList = Member(*catInfo, "cat_list"); catList && catList->IsArray()) {
            for (const JsonValue& record : catList->Elements())
                CatRecordParser::ParseOwnedCat(*player, record);
        }
        // Unlike cat_list this is an object, not an array, so it goes to the parser whole instead
        // of record by record.
        if (const JsonValue* breeding = Member(*catInfo, "breed_auction_cat_list");
            breeding && breeding->IsObject()) {
            CatRecordParser::ParseBreedAuctionCatList(*player, *breeding);
        }
    }

    if (const JsonValue* messageInfo = Member(*result, "message_info")) {
        if (const JsonValue* received = Member(*messageInfo, "receive_message_list");
            received && received->IsArray()) {
            for (const JsonValue& mail : received->Elements()) {
                const int32_t index = JsonHelper::GetInt(mail, "message_index", 0);
                const int32_t type = JsonHelper::GetInt(mail, "type", 0);
                player->SetReceiveMail(index, type, JsonHelper::GetString(mail, "target_user_id", ""),
                                       JsonHelper::GetString(mail, "time", ""),
                                       JsonHelper::GetInt(mail, "gem", 0));
                // Only these two message types bring a cat with them; for the others a cat_info
                // member is not read.
                const bool carriesCat = type == static_cast<int32_t>(Common::MessageType::AUCTION_DONE) ||
                                        type == static_cast<int32_t>(Common::MessageType::BREED_AUCTION_DONE);
                if (carriesCat) {
                    if (const JsonValue* cat = Member(mail, "cat_info"); cat && cat->IsObject()) {
                        // The message index ties the cat to the mail stored just above, so both
                        // calls must use the same one.
                        CatRecordParser::ParseMailCat(*player, index, *cat);
                    }
                }
            }
        }
        if (const JsonValue* sent = Member(*messageInfo, "send_message_list"); sent && sent->IsArray()) {
            for (const JsonValue& mail : sent->Elements()) {
                // Sent mail is kept with its index, target and time only; no type, gem or cat is
                // read for it.
                player->SetSendMail(JsonHelper::GetInt(mail, "message_index", 0),
                                    JsonHelper::GetString(mail, "target_user_id", ""),
                                    JsonHelper::GetString(mail, "time", ""));
            }
        }
    }
}

// ---- market lists and the main scene ----------------------------------------------------------------

void LoginProcessor::ParsingGetAuctionCatList(const JsonValue& reply) {
    PlayerManager* player = PlayerManager::Instance();
    if (!player || !JsonHelper::HasData(reply)) return;
    const JsonValue* catList = MarketList::ReplyCatList(reply);
    if (!catList) return;
    // Adds to what is already there without clearing; the emptying is done by ParsingLogin.
    for (const JsonValue& record : catList->Elements()) CatRecordParser::ParsePetShopCat(*player, record);
}

void LoginProcessor::ParsingGetBreedAuctionCatList(const JsonValue& reply) {
    PlayerManager* player = PlayerManager::Instance();
    if (!player || !JsonHelper::HasData(reply)) return;
    const JsonValue* catList = MarketList::ReplyCatList(reply);
    if (!catList) return;
    for (const JsonValue& record : catList->Elements()) CatRecordParser::ParseCrossBreedCat(*player, record);
}

void LoginProcessor::SuccessGetAuctionCatList(const JsonValue& reply) {
    ParsingGetAuctionCatList(reply);
    // Set even when the reply held no usable list, so an empty market does not keep the player out
    // of the main scene. It must be set before the check on the next line.
    _responsePetShopData = true;
    EnterMainSceneWhenReady();
    HideSpinner(Key(NetworkProtocolType::GET_AUCTION_CAT_LIST));
}

void LoginProcessor::SuccessGetBreedAuctionCatList(const JsonValue& reply) {
    ParsingGetBreedAuctionCatList(reply);
    _responseCrossBreedData = true;
    EnterMainSceneWhenReady();
    HideSpinner(Key(NetworkProtocolType::GET_BREED_AUCTION_CAT_LIST));
}

void LoginProcessor::FailGetAuctionCatList(const JsonValue&) {
    // The arrival flag is not set here, so a failed list does not count towards entering the main
    // scene.
    HideSpinner(Key(NetworkProtocolType::GET_AUCTION_CAT_LIST));
}

void LoginProcessor::FailGetBreedAuctionCatList(const JsonValue&) {
    HideSpinner(Key(NetworkProtocolType::GET_BREED_AUCTION_CAT_LIST));
}

void LoginProcessor::EnterMainSceneWhenReady() {
    // The replies may come in either order. If the pet shop list is first, the flags are true and
    // false and this returns; the cross-breed reply makes both true and the load starts; a further
    // reply stops at _mainSceneRequested. Nothing here resets that flag, so one processor starts
    // the load at most once.
    if (!_responsePetShopData || !_responseCrossBreedData || _mainSceneRequested) return;
    _mainSceneRequested = true;
    if (Interface::InterfaceManager* interface = Interface()) interface->ClearSpinnerKeySet();
    // The load runs in the background, so the calling handler still goes on to release its own
    // spinner key.
    Engine::SceneManager::LoadSceneAsync(kMainSceneName);
}

// ---- helpers ------------------------------------------------------------------------------------------

bool LoginProcessor::WriteAccountFiles(const std::string& userId, const std::string& privateKey) {
    // The key is written first, so a failure here leaves the user id file untouched.
    if (!FileHelper::CreateNewFileStream(privateKey, BasicConstants::PRIVATE_KEY_FILE_NAME,
                                         BasicConstants::FILE_EXTENSION)) {
        Engine::Debug::LogError("the private key file could not be written");
        return false;
    }
    if (!FileHelper::CreateNewFileStream(userId, BasicConstants::USER_ID_FILE_NAME,
                                         BasicConstants::FILE_EXTENSION)) {
        Engine::Debug::LogError("the user id file could not be written");
        return false;
    }
    // True means that both files were written; callers treat anything less as no account saved.
    return true;
}

void LoginProcessor::RegisterMembers(Engine::TypeInfo<LoginProcessor>& info) {
    // Replies find their handlers through these strings, so a renamed or new handler needs a
    // matching entry here or it cannot be called by name.
    info.Method("SuccessAuthCreate", &LoginProcessor::SuccessAuthCreate)
        .Method("FailAuthCreate", &LoginProcessor::FailAuthCreate)
        .Method("SuccessLogin", &LoginProcessor::SuccessLogin)
        .Method("FailLogin", &LoginProcessor::FailLogin)
        .Method("SuccessAutoLogin", &LoginProcessor::SuccessAutoLogin)
        .Method("FailAutoLogin", &LoginProcessor::FailAutoLogin)
        .Method("SuccessGetAuctionCatList", &LoginProcessor::SuccessGetAuctionCatList)
        .Method("FailGetAuctionCatList", &LoginProcessor::FailGetAuctionCatList)
        .Method("SuccessGetBreedAuctionCatList", &LoginProcessor::SuccessGetBreedAuctionCatList)
        .Method("FailGetBreedAuctionCatList", &LoginProcessor::FailGetBreedAuctionCatList);
}

}  // namespace Pawmark::Processor

// Stands outside the namespace, which is why the class name is written in full.
ENGINE_REGISTER_COMPONENT(Pawmark::Processor::LoginProcessor)
