#include "game/network/NetworkGenerator.h"

#include <array>

#include "engine/base/JsonWriter.h"
#include "game/common/NetworkConstants.h"
#include "game/crypto/PawmarkCrypto.h"
#include "game/helper/EnumHelper.h"
#include "game/helper/JsonHelper.h"

namespace Pawmark::Network {

namespace {

using Common::NetworkConstants;
using Common::NetworkProtocolType;
using Engine::JsonValue;
using Engine::JsonWriter;
using Helper::JsonHelper;
using BodyKind = NetworkGenerator::BodyKind;
using DataKind = NetworkGenerator::DataKind;
using Operation = NetworkGenerator::Operation;

std::string_view Trim(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Closes the inner object and wraps its compact text as the only member "data".
JsonValue FinishData(JsonWriter& writer) {
    writer.WriteObjectEnd();
    JsonValue result = JsonValue::MakeObject();
    result.Set(NetworkConstants::JSON_KEY_DATA, std::string(Trim(writer.ToString())));
    return result;
}

// The envelope's members, then data's; a data value without members adds nothing.
JsonValue Join(const JsonValue& envelope, const JsonValue& data) {
    return JsonHelper::MergeData(&envelope, &data).value_or(envelope);
}

std::string Version() { return NetworkConstants::VersionInfo(); }

constexpr std::string_view kNone;

constexpr Operation Op(NetworkProtocolType type, std::string_view path, BodyKind body, DataKind data, bool isSigned,
                       bool hasProtocol, bool showsSpinner, std::string_view requester, std::string_view success,
                       std::string_view fail, std::string_view alternateRequester = kNone,
                       std::string_view alternateSuccess = kNone, std::string_view alternateFail = kNone,
                       bool alternateShowsSpinner = false) {
    return Operation{type,      path,    body, data, isSigned, hasProtocol, showsSpinner,
                     requester, success, fail, alternateRequester, alternateSuccess, alternateFail,
                     alternateShowsSpinner};
}

using P = NetworkProtocolType;
using B = BodyKind;
using D = DataKind;

constexpr std::array<Operation, 27> kOperations = {
    Op(P::CREATE_ACCOUNT, "/auth_create", B::CreateAccount, D::CreateAccount, true, false, true,
       "LoginProcessor.RequestAuthCreate", "SuccessAuthCreate", "FailAuthCreate"),
    Op(P::LOGIN, "/login", B::GameRequest, D::DefaultCheck, true, false, true, "LoginProcessor.RequestLogin",
       "SuccessLogin", "FailLogin", "LoginProcessor.RequestAutoLogin", "SuccessAutoLogin", "FailAutoLogin", true),
    Op(P::PETSHOP_ADD_AUCTION, "/cat_auction", B::GameRequest, D::AddAuction, true, true, true,
       "PetShopProcessor.RequestPetShopAddAuction", "SuccessPetShopAddAuction", "FailPetShopAddAuction"),
    Op(P::PETSHOP_CANCEL_AUCTION, "/cat_auction_cancel", B::GameRequest, D::CatAction, true, true, true,
       "PetShopProcessor.RequestPetShopCancelAuction", "SuccessPetShopCancelAuction", "FailPetShopCancelAuction"),
    Op(P::PETSHOP_BUY_AUCTION, "/cat_auction_buy", B::GameRequest, D::CatAction, true, true, true,
       "PetShopProcessor.RequestPetShopBuyAuction", "SuccessPetShopBuyCat", "FailPetShopBuyCat"),
    Op(P::CROSS_BREED_ADD_AUCTION, "/cat_breed_auction", B::GameRequest, D::AddAuction, true, true, true,
       "CrossBreedProcessor.RequestCrossBreedAddAuction", "SuccessCrossBreedAddAuction", "FailCrossBreedAddAuction"),
    Op(P::CROSS_BREED_CANCEL_AUCTION, "/cat_breed_auction_cancel", B::GameRequest, D::CatAction, true, true, true,
       "CrossBreedProcessor.RequestCrossBreedCancelAuction", "SuccessCrossBreedCancelAuction",
       "FailCrossBreedCancelAuction"),
    Op(P::CROSS_BREED_BREEDING, "/cat_breed", B::GameRequest, D::CatBreeding, true, true, true,
       "CrossBreedProcessor.RequestCrossBreedBreeding", "SuccessCrossBreedBreeding", "FailCrossBreedBreeding"),
    Op(P::BUY_SNACK, "/cat_food_buy", B::GameRequest, D::BuySnack, true, true, true,
       "CareCatProcessor.RequestCatFoodBuy", "SuccessCatFoodBuy", "FailCatFoodBuy"),
    Op(P::CAT_FEED, "/cat_feed", B::GameRequest, D::CatAction, true, true, true, "CareCatProcessor.RequestCatFeed",
       "SuccessCatFeed", "FailCatFeed"),
    Op(P::PETSHOP_BUY_BOX, "/cat_box_open", B::GameRequest, D::DefaultCheck, true, true, true,
       "PetShopProcessor.RequestCatBoxOpen", "SuccessPetShopCatBoxOpen", "FailPetShopCatBoxOpen"),
    Op(P::PETSHOP_SEND_BOX, "/cat_box_send", B::GameRequest, D::SendCatBox, true, true, true,
       "PetShopProcessor.RequestCatBoxSend", "SuccessPetShopCatBoxSend", "FailPetShopCatBoxSend"),
    Op(P::MAIL_RECEIVE_MESSAGE, "/message_receive", B::GameRequest, D::Message, true, true, true,
       "MailProcessor.RequestReceiveMessage", "SuccessReceiveMessage", "FailReceiveMessage"),
    Op(P::MAIL_SEND_MESSAGE_DELETE, "/send_message_delete", B::GameRequest, D::Message, true, true, true,
       "MailProcessor.RequestDeleteSendMessage", "SuccessDeleteSendMessage", "FailDeleteSendMessage"),
    Op(P::DECREASE_CAT_BREED_COOLTIME, "/cat_breed_cooltime_done", B::GameRequest, D::CatAction, true, true, true,
       "CareCatProcessor.RequestBreedWaitingTimeReduce", "SuccessBreedWaitingReduceTime",
       "FailBreedWaitingReduceTime"),
    Op(P::DECREASE_CAT_GROWTH_COOLTIME, "/cat_growth_cooltime_done", B::GameRequest, D::CatAction, true, true, true,
       "CareCatProcessor.RequestGrowthTimeReduce", "SuccessGrowthReduceTime", "FailGrowthReduceTime"),
    Op(P::CAT_GROWTH_DONE, "/growth_done", B::GameRequest, D::CatAction, true, true, true,
       "CareCatProcessor.RequestGrowthDone", "SuccessGrowthDone", "FailGrowthDone"),
    Op(P::CASH_VERIFY, "/cash_verify", B::GameRequest, D::Purchase, true, true, true,
       "PurchaseProcessor.RequestBuyGem", "SuccessBuyGem", "FailBuyGem"),
    Op(P::UNREGISTRATION, "/unregistration", B::GameRequest, D::DefaultCheck, true, true, true,
       "UserProcessor.RequestUnregistration", "SuccessUnregistration", "FailUnregistration"),
    Op(P::CAT_TIMER_BOX_OPEN, "/cat_timer_box_open", B::GameRequest, D::DefaultCheck, true, true, true,
       "PetShopProcessor.RequestFreeCatBoxOpen", "SuccessPetShopFreeCatBoxOpen", "FailPetShopFreeCatBoxOpen"),
    Op(P::GET_AUCTION_CAT_LIST, "/get_auction_cat_list", B::GetDataRequest, D::None, false, false, true,
       "PetShopProcessor.RequestGetPetShopCatList", "SuccessGetAuctionCatList", "FailGetAuctionCatList",
       "LoginProcessor.RequestGetPetShopCatList", kNone, kNone, false),
    Op(P::GET_BREED_AUCTION_CAT_LIST, "/get_breed_auction_cat_list", B::GetDataRequest, D::None, false, false, true,
       "CrossBreedProcessor.RequestGetCrossBreedCatList", "SuccessGetBreedAuctionCatList",
       "FailGetBreedAuctionCatList", "LoginProcessor.RequestGetCrossBreedCatList", kNone, kNone, false),
    Op(P::GET_MAIL_LIST, "/get_message_info", B::GetDataRequest, D::None, false, false, true,
       "MailProcessor.RequestGetMailList", "SuccessGetMailList", "FailGetMailList"),
    Op(P::GET_PEDIGREE_CAT_INFO, "/get_cat_info", B::GameRequest, D::CatAction, true, true, true,
       "PedigreeProcessor.RequestGetPedigreeCatInfo", "SuccessGetPedigreeCatInfo", "FailGetPedigreeCatInfo"),
    Op(P::GET_NEAR_RELATION_CAT_INFO, "/get_cat_near_relation", B::DataOnly, D::CatAction, false, false, true,
       "CrossBreedProcessor.RequestGetNearRelationCatList", "SuccessGetNearRelationCatList",
       "FailGetNearRelationCatList"),
    Op(P::HEART_BEAT, "/heart_beat", B::HeartBeat, D::None, false, true, false, "HeartBeatProcessor.RequestHeartBeat",
       "SuccessHeartBeat", "FailHeartBeat"),
    Op(P::CHECK_BLOCK_HASH_RESULT, "/checking_block_hash_result", B::CheckingHashResult, D::CheckingBlockHashResult,
       false, false, false, "HeartBeatProcessor.RequestCheckingBlockHashResult", "SuccessCheckingBlockHashResult",
       "FailCheckingBlockHashResult"),
};

// The table is in number order and its paths are the enumeration's string values.
constexpr bool TableMatchesEnumeration() {
    for (size_t i = 0; i < kOperations.size(); ++i) {
        const auto& entry = Common::EnumTraits<NetworkProtocolType>::entries[i];
        if (static_cast<size_t>(kOperations[i].type) != i + 1 || kOperations[i].type != entry.value ||
            kOperations[i].path != entry.stringValue) {
            return false;
        }
    }
    return Common::EnumTraits<NetworkProtocolType>::entries.size() == kOperations.size();
}
static_assert(TableMatchesEnumeration());

}  // namespace

JsonValue NetworkGenerator::MakeDefaultCheckData(NetworkProtocolType networkProtocolType) {
    JsonWriter writer;
    writer.WriteObjectStart();
    writer.WritePropertyName(NetworkConstants::JSON_KEY_CHECK_DATA);
    writer.Write(Helper::EnumHelper::GetEnumSringValue(networkProtocolType).value_or(std::string()));
    return FinishData(writer);
}

JsonValue NetworkGenerator::MakeCreateAccoundData(const std::string& userId) {
    JsonWriter writer;
    writer.WriteObjectStart();
    writer.WritePropertyName(NetworkConstants::JSON_KEY_USERID);
    writer.Write(userId);
    return FinishData(writer);
}

JsonValue NetworkGenerator::MakeSendCatBoxData(const std::string& targetUserId) {
    JsonWriter writer;
    writer.WriteObjectStart();
    writer.WritePropertyName(NetworkConstants::JSON_KEY_TARGET_USER_ID);
    writer.Write(targetUserId);
    return FinishData(writer);
}

JsonValue NetworkGenerator::MakePetShopAddAuctionData(int32_t catSerialIndex, uint64_t price, int32_t day) {
    JsonWriter writer;
    writer.WriteObjectStart();
    writer.WritePropertyName(NetworkConstants::JSON_KEY_CAT_INDEX);
    writer.Write(catSerialIndex);
    writer.WritePropertyName(NetworkConstants::JSON_KEY_PRICE);
    writer.Write(price);
    writer.WritePropertyName(NetworkConstants::JSON_KEY_DAY);
    writer.Write(day);
    return FinishData(writer);
}

JsonValue NetworkGenerator::MakeCatActionData(int32_t catSerialIndex) {
    JsonWriter writer;
    writer.WriteObjectStart();
    writer.WritePropertyName(NetworkConstants::JSON_KEY_CAT_INDEX);
    writer.Write(catSerialIndex);
    return FinishData(writer);
}

JsonValue NetworkGenerator::MakeCatBreedingData(int32_t catSerialIndex, int32_t targetCatSerialIndex) {
    JsonWriter writer;
    writer.WriteObjectStart();
    writer.WritePropertyName(NetworkConstants::JSON_KEY_CAT_INDEX);
    writer.Write(catSerialIndex);
    writer.WritePropertyName(NetworkConstants::JSON_KEY_TARGET_CAT_INDEX);
    writer.Write(targetCatSerialIndex);
    return FinishData(writer);
}

JsonValue NetworkGenerator::MakeMessageData(int32_t messageIndex) {
    JsonWriter writer;
    writer.WriteObjectStart();
    writer.WritePropertyName(NetworkConstants::JSON_KEY_MESSAGE_INDEX);
    writer.Write(messageIndex);
    return FinishData(writer);
}

JsonValue NetworkGenerator::MakeBuySnack(int32_t count) {
    JsonWriter writer;
    writer.WriteObjectStart();
    writer.WritePropertyName(NetworkConstants::JSON_KEY_COUNT);
    writer.Write(count);
    return FinishData(writer);
}

JsonValue NetworkGenerator::MakeCheckingBlockHashResult(const std::string& hash, const std::string& result) {
    JsonWriter writer;
    writer.WriteObjectStart();
    writer.WritePropertyName(NetworkConstants::JSON_KEY_HASH);
    writer.Write(hash);
    writer.WritePropertyName(NetworkConstants::JSON_KEY_RESULT_HASH);
    writer.Write(result);
    return FinishData(writer);
}

JsonValue NetworkGenerator::MakePurchaseData(const std::string& payload) {
    JsonValue result = JsonValue::MakeObject();
    result.Set(NetworkConstants::JSON_KEY_DATA, payload);
    result.Set(NetworkConstants::JSON_KEY_VERSION, Version());
    return result;
}

JsonValue NetworkGenerator::MakeGameRequest(const std::string& userId, const JsonValue& data,
                                            const std::string& signature) {
    JsonValue envelope = JsonValue::MakeObject();
    envelope.Set(NetworkConstants::JSON_KEY_USERID, userId);
    envelope.Set(NetworkConstants::JSON_KEY_SIGNATURE, signature);
    envelope.Set(NetworkConstants::JSON_KEY_VERSION, Version());
    return Join(envelope, data);
}

JsonValue NetworkGenerator::MakeCreateAccount(const std::string& publicKey, const JsonValue& data,
                                              const std::string& signature) {
    JsonValue envelope = JsonValue::MakeObject();
    envelope.Set(NetworkConstants::JSON_KEY_PUBLICKEY, publicKey);
    envelope.Set(NetworkConstants::JSON_KEY_SIGNATURE, signature);
    envelope.Set(NetworkConstants::JSON_KEY_VERSION, Version());
    return Join(envelope, data);
}

JsonValue NetworkGenerator::MakeHeartBeat(const std::string& lastBlockHash, const std::string& lastCheckingBlockHash) {
    JsonValue envelope = JsonValue::MakeObject();
    envelope.Set(NetworkConstants::JSON_KEY_LAST_BLOCK_HASH, lastBlockHash);
    envelope.Set(NetworkConstants::JSON_KEY_LAST_CHECKING_BLOCK_HASH, lastCheckingBlockHash);
    envelope.Set(NetworkConstants::JSON_KEY_VERSION, Version());
    return envelope;
}

JsonValue NetworkGenerator::MakeGetDataRequest(const std::string& userId) {
    JsonValue envelope = JsonValue::MakeObject();
    envelope.Set(NetworkConstants::JSON_KEY_USERID, userId);
    envelope.Set(NetworkConstants::JSON_KEY_VERSION, Version());
    return envelope;
}

JsonValue NetworkGenerator::MakeCheckingHashResult(const std::string& userId, const JsonValue& data) {
    return Join(MakeGetDataRequest(userId), data);
}

JsonValue NetworkGenerator::MergeResponseData(const JsonValue& data, NetworkProtocolType protocol) {
    JsonValue protocolMember = JsonValue::MakeObject();
    protocolMember.Set("protocol", static_cast<int32_t>(protocol));
    return JsonHelper::MergeData(&data, &protocolMember).value_or(protocolMember);
}

std::string NetworkGenerator::GetSignedData(const JsonValue& data) {
    return JsonHelper::GetString(&data, NetworkConstants::JSON_KEY_DATA, std::string());
}

JsonValue NetworkGenerator::MakeSignedGameRequest(NetworkProtocolType protocol, const JsonValue& data,
                                                  const std::string& userId, const std::string& privateKey) {
    return MakeSignedGameRequest(protocol, data, userId, privateKey, &Utils::PawmarkCrypto::CryptoGetSignature);
}

JsonValue NetworkGenerator::MakeSignedGameRequest(NetworkProtocolType protocol, const JsonValue& data,
                                                  const std::string& userId, const std::string& privateKey,
                                                  const Signer& signer) {
    const std::string signature = signer ? signer(privateKey, GetSignedData(data)) : std::string();
    JsonValue body = MakeGameRequest(userId, data, signature);
    const Operation* operation = FindOperation(protocol);
    if (operation != nullptr && !operation->hasProtocol) return body;
    return MergeResponseData(body, protocol);
}

std::span<const Operation> NetworkGenerator::Operations() { return kOperations; }

const Operation* NetworkGenerator::FindOperation(NetworkProtocolType type) {
    const auto number = static_cast<int32_t>(type);
    if (number < 1 || number > static_cast<int32_t>(kOperations.size())) return nullptr;
    return &kOperations[static_cast<size_t>(number - 1)];
}

}  // namespace Pawmark::Network
