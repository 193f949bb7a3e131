#include "game/processor/HeartBeatProcessor.h"

#include "engine/core/Time.h"
#include "game/common/NetworkProtocolType.h"
#include "game/crypto/PawmarkCrypto.h"
#include "game/gamedata/PlayerManager.h"
#include "game/helper/JsonHelper.h"
#include "game/interface/InterfaceManager.h"
#include "game/network/NetworkGenerator.h"
#include "game/network/NetworkManager.h"
#include "game/processor/CareCatProcessor.h"
#include "game/processor/CrossBreedProcessor.h"
#include "game/processor/LoginProcessor.h"
#include "game/processor/MailProcessor.h"
#include "game/processor/PetShopProcessor.h"
#include "game/processor/PurchaseProcessor.h"
#include "game/processor/UserProcessor.h"

namespace Pawmark::Processor {

namespace {
using Common::NetworkProtocolType;
using Engine::JsonValue;
using Helper::JsonHelper;
using Network::NetworkGenerator;
using Network::NetworkManager;

constexpr int32_t Key(NetworkProtocolType type) { return static_cast<int32_t>(type); }

// A member that is present and not null.
const JsonValue* Member(const JsonValue& value, std::string_view name) {
    const JsonValue* member = value.IsObject() ? value.Find(name) : nullptr;
    return member && !member->IsNone() ? member : nullptr;
}
}  // namespace

Engine::Ref<HeartBeatProcessor> HeartBeatProcessor::instance;

HeartBeatProcessor* HeartBeatProcessor::Instance() { return instance.Get(); }

void HeartBeatProcessor::Awake() {
    if (!instance.Get()) instance = this;
    if (GameData::PlayerManager* player = GameData::PlayerManager::Instance()) _requestUserId = player->GetPlayerName();
    if (NetworkManager* network = NetworkManager::Instance()) _blockHash = network->BlockHash();
    // A heartbeat that got no status at all reaches no handler; release the processor that sent it.
    NetworkManager::SetTimeOutListener(NetworkProtocolType::HEART_BEAT, [](const Network::NetworkInfo& info) {
        // A sender that is gone (its scene was unloaded) has nothing to release.
        if (auto* sender = dynamic_cast<HeartBeatProcessor*>(info.Callback().Component())) sender->SetSending(false);
    });
}

void HeartBeatProcessor::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void HeartBeatProcessor::Update() {
    if (_sending || _blockHash.empty()) return;
    _deltaTime += Engine::Time::deltaTime();
    if (_deltaTime >= _callTime) {
        RequestHeartBeat();
        _deltaTime = 0.0f;
        _sending = true;
    }
}

void HeartBeatProcessor::RequestHeartBeat() {
    NetworkManager* network = NetworkManager::Instance();
    if (!network) return;
    JsonValue body = NetworkGenerator::MergeResponseData(
        NetworkGenerator::MakeHeartBeat(_blockHash, _lastCheckingBlockHash), NetworkProtocolType::HEART_BEAT);
    network->ExecuteNetwork(NetworkProtocolType::HEART_BEAT, std::move(body), this, "SuccessHeartBeat",
                            "FailHeartBeat");
}

void HeartBeatProcessor::RequestCheckingBlockHashResult(const std::string& hash, const std::string& result) {
    NetworkManager* network = NetworkManager::Instance();
    if (!network) return;
    JsonValue body = NetworkGenerator::MakeCheckingHashResult(
        _requestUserId, NetworkGenerator::MakeCheckingBlockHashResult(hash, result));
    network->ExecuteNetwork(NetworkProtocolType::CHECK_BLOCK_HASH_RESULT, std::move(body), this,
                            "SuccessCheckingBlockHashResult", "FailCheckingBlockHashResult");
}

void HeartBeatProcessor::SuccessHeartBeat(const JsonValue& reply) {
    ParsingHeartBeat(reply);
    _sending = false;
}

void HeartBeatProcessor::FailHeartBeat(const JsonValue& reply) {
    if (JsonHelper::HasData(reply)) {
        if (Interface::InterfaceManager* interface = Interface::InterfaceManager::Instance()) {
            if (JsonHelper::HasMember(reply, "error_code")) {
                interface->ShowNetworkErrorPopup(JsonHelper::GetInt(reply, "error_code", 0));
            }
            interface->ClearSpinnerKeySet();
            interface->HideSpinner();
        }
    }
    _sending = false;
}

void HeartBeatProcessor::SuccessCheckingBlockHashResult(const JsonValue&) {}

void HeartBeatProcessor::FailCheckingBlockHashResult(const JsonValue&) {}

void HeartBeatProcessor::ParsingHeartBeat(const JsonValue& reply) {
    if (!GameData::PlayerManager::Instance() || !JsonHelper::HasData(reply)) return;

    std::string lastBlockHash = JsonHelper::GetString(reply, "last_block_hash", "");
    if (NetworkManager* network = NetworkManager::Instance()) network->SetBlockHash(lastBlockHash);
    _blockHash = std::move(lastBlockHash);

    if (const JsonValue* order = Member(reply, "check_block_hash_info")) {
        _lastCheckingBlockHash = JsonHelper::GetString(*order, "hash", "");
        std::string computed;
        if (Utils::PawmarkCrypto::CryptoCheckHash(JsonHelper::GetString(*order, "block_info", ""), computed)) {
            RequestCheckingBlockHashResult(_lastCheckingBlockHash, computed);
        }
    }

    const JsonValue* blocks = Member(reply, "block_list");
    if (!blocks || !blocks->IsArray()) return;
    for (const JsonValue& block : blocks->Elements()) {
        if (const JsonValue* done = Member(block, "transation_list")) {
            if (done->IsArray()) {
                for (const JsonValue& transaction : done->Elements()) {
                    ClassifyHeartBeatTransation(JsonHelper::GetInt(transaction, "type", 0), transaction, true);
                }
            }
        }
        if (const JsonValue* refused = Member(block, "excepted_transation_list")) {
            if (refused->IsArray()) {
                for (const JsonValue& transaction : refused->Elements()) {
                    ClassifyHeartBeatTransation(JsonHelper::GetInt(transaction, "type", 0), transaction, false);
                }
            }
        }
    }
}

void HeartBeatProcessor::ClassifyHeartBeatTransation(int32_t type, const JsonValue& transaction, bool succeeded) {
    if (_transactionListener) _transactionListener(type, transaction, succeeded);
    switch (static_cast<NetworkProtocolType>(type)) {
        case NetworkProtocolType::CREATE_ACCOUNT: ParsingHeartBeatCreateAccount(transaction, succeeded); break;
        case NetworkProtocolType::LOGIN: ParsingHeartBeatLogin(transaction, succeeded); break;
        case NetworkProtocolType::PETSHOP_ADD_AUCTION: ParsingHeartBeatPetShopAddCatAuction(transaction, succeeded); break;
        case NetworkProtocolType::PETSHOP_CANCEL_AUCTION:
            ParsingHeartBeatPetShopCancelCatAuction(transaction, succeeded);
            break;
        case NetworkProtocolType::PETSHOP_BUY_AUCTION: ParsingHeartBeatPetShopBuyCatAuction(transaction, succeeded); break;
        case NetworkProtocolType::CROSS_BREED_ADD_AUCTION:
            ParsingHeartBeatCrossBreedAddCatAuction(transaction, succeeded);
            break;
        case NetworkProtocolType::CROSS_BREED_CANCEL_AUCTION:
            ParsingHeartBeatCrossBreedCancelCatAuction(transaction, succeeded);
            break;
        case NetworkProtocolType::CROSS_BREED_BREEDING: ParsingHeartBeatBreeding(transaction, succeeded); break;
        case NetworkProtocolType::BUY_SNACK: ParsingHeartBeatBuySnack(transaction, succeeded); break;
        case NetworkProtocolType::CAT_FEED: ParsingHeartBeatCatFeed(transaction, succeeded); break;
        case NetworkProtocolType::PETSHOP_BUY_BOX: ParsingHeartBeatPetShopBuyBox(transaction, succeeded); break;
        case NetworkProtocolType::PETSHOP_SEND_BOX: ParsingHeartBeatPetShopSendBox(transaction, succeeded); break;
        case NetworkProtocolType::MAIL_RECEIVE_MESSAGE: ParsingHeartBeatMailReceiveMessage(transaction, succeeded); break;
        case NetworkProtocolType::MAIL_SEND_MESSAGE_DELETE: ParsingHeartBeatMailSendMessage(transaction, succeeded); break;
        case NetworkProtocolType::DECREASE_CAT_BREED_COOLTIME:
            ParsingHeartBeatCatBreedCooltime(transaction, succeeded);
            break;
        case NetworkProtocolType::DECREASE_CAT_GROWTH_COOLTIME:
            ParsingHeartBeatGrowthCooltime(transaction, succeeded);
            break;
        case NetworkProtocolType::CAT_GROWTH_DONE: ParsingHeartBeatGrowthDone(transaction, succeeded); break;
        case NetworkProtocolType::CASH_VERIFY: ParsingHeartBeatCashVerify(transaction, succeeded); break;
        case NetworkProtocolType::UNREGISTRATION: ParsingHeartBeatUnregistration(transaction, succeeded); break;
        case NetworkProtocolType::CAT_TIMER_BOX_OPEN: ParsingHeartBeatPetShopFreeCatBoxOpen(transaction, succeeded); break;
        default: break;  // list reads, the heartbeat itself and unknown types carry nothing to apply
    }
}

bool HeartBeatProcessor::ReadTransaction(const JsonValue& transaction, std::string& userId) const {
    if (!GameData::PlayerManager::Instance() || !JsonHelper::HasData(transaction)) return false;
    userId = JsonHelper::GetString(transaction, "user_id", "");
    return true;
}

std::string HeartBeatProcessor::TargetUserId(const JsonValue& transaction) {
    const JsonValue* addData = Member(transaction, "add_data");
    return addData ? JsonHelper::GetString(*addData, "target_user_id", "") : std::string();
}

void HeartBeatProcessor::HideSpinner(int32_t key) {
    if (Interface::InterfaceManager* interface = Interface::InterfaceManager::Instance()) interface->HideSpinner(key);
}

void HeartBeatProcessor::ParsingHeartBeatCreateAccount(const JsonValue& transaction, bool succeeded) {
    std::string userId;
    if (!ReadTransaction(transaction, userId)) return;
    LoginProcessor* login = LoginProcessor::Instance();
    // Only the sign-up in progress on this device: its id and the public key made for it.
    if (!login || login->CreateUserId().empty() || userId != login->CreateUserId()) return;
    const JsonValue* addData = Member(transaction, "add_data");
    const std::string publicKey = addData ? JsonHelper::GetString(*addData, "publickey", "") : std::string();
    if (publicKey != login->CreatePublicKey()) return;
    if (succeeded) {
        login->ParsingResultSuccessAuthCreate(transaction);
    } else {
        login->ParsingResultFailAuthCreate(transaction);
    }
    HideSpinner(Key(NetworkProtocolType::CREATE_ACCOUNT));
}

void HeartBeatProcessor::ParsingHeartBeatLogin(const JsonValue&, bool) {}

void HeartBeatProcessor::ParsingHeartBeatPetShopAddCatAuction(const JsonValue& transaction, bool succeeded) {
    std::string userId;
    if (!ReadTransaction(transaction, userId) || !IsOwn(userId)) return;
    if (PetShopProcessor* petShop = PetShopProcessor::Instance()) {
        if (succeeded) {
            petShop->ParsingResultSuccessPetShopAddAuction(transaction);
        } else {
            petShop->ParsingResultFailPetShopAddAuction(transaction);
        }
    }
    HideSpinner(Key(NetworkProtocolType::PETSHOP_ADD_AUCTION));
}

void HeartBeatProcessor::ParsingHeartBeatPetShopCancelCatAuction(const JsonValue& transaction, bool succeeded) {
    std::string userId;
    if (!ReadTransaction(transaction, userId) || !IsOwn(userId)) return;
    if (PetShopProcessor* petShop = PetShopProcessor::Instance()) {
        if (succeeded) {
            petShop->ParsingResultSuccessPetShopCancelAuction(transaction);
        } else {
            petShop->ParsingResultFailPetShopCancelAuction(transaction);
        }
    }
    HideSpinner(Key(NetworkProtocolType::PETSHOP_CANCEL_AUCTION));
}

void HeartBeatProcessor::ParsingHeartBeatPetShopBuyCatAuction(const JsonValue& transaction, bool succeeded) {
    std::string userId;
    if (!ReadTransaction(transaction, userId)) return;
    PetShopProcessor* petShop = PetShopProcessor::Instance();
    if (IsOwn(userId)) {
        if (petShop) {
            if (succeeded) {
                petShop->ParsingResultSuccessPetShopBuyCat(transaction);
            } else {
                petShop->ParsingResultFailPetShopBuyCat(transaction);
            }
        }
        HideSpinner(Key(NetworkProtocolType::PETSHOP_BUY_AUCTION));
    } else if (succeeded && TargetUserId(transaction) == _requestUserId) {
        // The seller hears of the sale; no request of its own was waiting.
        if (petShop) petShop->NotifySuccessPetShopBuyCat(transaction);
    }
}

void HeartBeatProcessor::ParsingHeartBeatCrossBreedAddCatAuction(const JsonValue& transaction, bool succeeded) {
    std::string userId;
    if (!ReadTransaction(transaction, userId) || !IsOwn(userId)) return;
    if (CrossBreedProcessor* crossBreed = CrossBreedProcessor::Instance()) {
        if (succeeded) {
            crossBreed->ParsingResultSuccessCrossBreedAddAuction(transaction);
        } else {
            crossBreed->ParsingResultFailCrossBreedAddAuction(transaction);
        }
    }
    HideSpinner(Key(NetworkProtocolType::CROSS_BREED_ADD_AUCTION));
}

void HeartBeatProcessor::ParsingHeartBeatCrossBreedCancelCatAuction(const JsonValue& transaction, bool succeeded) {
    std::string userId;
    if (!ReadTransaction(transaction, userId) || !IsOwn(userId)) return;
    if (CrossBreedProcessor* crossBreed = CrossBreedProcessor::Instance()) {
        if (succeeded) {
            crossBreed->ParsingResultSuccessCrossBreedCancelAuction(transaction);
        } else {
            crossBreed->ParsingResultFailCrossBreedCancelAuction(transaction);
        }
    }
    HideSpinner(Key(NetworkProtocolType::CROSS_BREED_CANCEL_AUCTION));
}

void HeartBeatProcessor::ParsingHeartBeatBreeding(const JsonValue& transaction, bool succeeded) {
    std::string userId;
    if (!ReadTransaction(transaction, userId)) return;
    CrossBreedProcessor* crossBreed = CrossBreedProcessor::Instance();
    if (IsOwn(userId)) {
        if (crossBreed) {
            if (succeeded) {
                crossBreed->ParsingResultSuccessCrossBreedBreeding(transaction);
            } else {
                crossBreed->ParsingResultFailCrossBreedBreeding(transaction);
            }
        }
        HideSpinner(Key(NetworkProtocolType::CROSS_BREED_BREEDING));
    } else if (succeeded && TargetUserId(transaction) == _requestUserId) {
        // The owner of the partner cat hears of the breeding; no request of its own was waiting.
        if (crossBreed) crossBreed->NofitySuccessCrossBreedBreeding(transaction);
    }
}

void HeartBeatProcessor::ParsingHeartBeatBuySnack(const JsonValue& transaction, bool succeeded) {
    std::string userId;
    if (!ReadTransaction(transaction, userId) || !IsOwn(userId)) return;
    if (CareCatProcessor* care = CareCatProcessor::Instance()) {
        if (succeeded) {
            care->ParsingResultSuccessCatFoodBuy(transaction);
        } else {
            care->ParsingResultFailCatFoodBuy(transaction);
        }
    }
    HideSpinner(Key(NetworkProtocolType::BUY_SNACK));
}

void HeartBeatProcessor::ParsingHeartBeatCatFeed(const JsonValue& transaction, bool succeeded) {
    std::string userId;
    if (!ReadTransaction(transaction, userId) || !IsOwn(userId)) return;
    if (CareCatProcessor* care = CareCatProcessor::Instance()) {
        if (succeeded) {
            care->ParsingResultSuccessCatFeed(transaction);
        } else {
            care->ParsingResultFailCatFeed(transaction);
        }
    }
    HideSpinner(Key(NetworkProtocolType::CAT_FEED));
}

void HeartBeatProcessor::ParsingHeartBeatPetShopBuyBox(const JsonValue& transaction, bool succeeded) {
    std::string userId;
    if (!ReadTransaction(transaction, userId) || !IsOwn(userId)) return;
    if (PetShopProcessor* petShop = PetShopProcessor::Instance()) {
        if (succeeded) {
            petShop->ParsingResultSuccessPetShopCatBoxOpen(transaction);
        } else {
            petShop->ParsingResultFailPetShopCatBoxOpen(transaction);
        }
    }
    HideSpinner(Key(NetworkProtocolType::PETSHOP_BUY_BOX));
}

void HeartBeatProcessor::ParsingHeartBeatPetShopSendBox(const JsonValue& transaction, bool succeeded) {
    std::string userId;
    if (!ReadTransaction(transaction, userId)) return;
    PetShopProcessor* petShop = PetShopProcessor::Instance();
    if (IsOwn(userId)) {
        if (petShop) {
            if (succeeded) {
                petShop->ParsingResultSuccessPetShopCatBoxSend(transaction);
            } else {
                petShop->ParsingResultFailPetShopCatBoxSend(transaction);
            }
        }
        HideSpinner(Key(NetworkProtocolType::PETSHOP_SEND_BOX));
    } else if (succeeded && TargetUserId(transaction) == _requestUserId) {
        // The receiver hears of the gift; no request of its own was waiting.
        if (petShop) petShop->NotifySuccessPetShopCatBoxSend(transaction);
    }
}

void HeartBeatProcessor::ParsingHeartBeatMailReceiveMessage(const JsonValue& transaction, bool succeeded) {
    std::string userId;
    if (!ReadTransaction(transaction, userId) || !IsOwn(userId)) return;
    if (MailProcessor* mail = MailProcessor::Instance(); mail && succeeded) {
        mail->ParsingResultSuccessReceiveMessage(transaction);
    }
    HideSpinner(Key(NetworkProtocolType::MAIL_RECEIVE_MESSAGE));
}

void HeartBeatProcessor::ParsingHeartBeatMailSendMessage(const JsonValue& transaction, bool succeeded) {
    std::string userId;
    if (!ReadTransaction(transaction, userId) || !IsOwn(userId)) return;
    if (MailProcessor* mail = MailProcessor::Instance(); mail && succeeded) {
        mail->ParsingResultSuccessDeleteSendMessage(transaction);
    }
    HideSpinner(Key(NetworkProtocolType::MAIL_SEND_MESSAGE_DELETE));
}

void HeartBeatProcessor::ParsingHeartBeatCatBreedCooltime(const JsonValue& transaction, bool succeeded) {
    std::string userId;
    if (!ReadTransaction(transaction, userId) || !IsOwn(userId)) return;
    if (CareCatProcessor* care = CareCatProcessor::Instance()) {
        if (succeeded) {
            care->ParsingResultSuccessBreedWaitingReduceTime(transaction);
        } else {
            care->ParsingResultFailBreedWaitingReduceTime(transaction);
        }
    }
    HideSpinner(Key(NetworkProtocolType::DECREASE_CAT_BREED_COOLTIME));
}

void HeartBeatProcessor::ParsingHeartBeatGrowthCooltime(const JsonValue& transaction, bool succeeded) {
    std::string userId;
    if (!ReadTransaction(transaction, userId) || !IsOwn(userId)) return;
    if (CareCatProcessor* care = CareCatProcessor::Instance()) {
        if (succeeded) {
            care->ParsingResultSuccessGrowthReduceTime(transaction);
        } else {
            care->ParsingResultFailGrowthReduceTime(transaction);
        }
    }
    HideSpinner(Key(NetworkProtocolType::DECREASE_CAT_GROWTH_COOLTIME));
}

void HeartBeatProcessor::ParsingHeartBeatGrowthDone(const JsonValue& transaction, bool succeeded) {
    std::string userId;
    if (!ReadTransaction(transaction, userId) || !IsOwn(userId)) return;
    if (CareCatProcessor* care = CareCatProcessor::Instance()) {
        if (succeeded) {
            care->ParsingResultSuccessGrowthDone(transaction);
        } else {
            care->ParsingResultFailGrowthDone(transaction);
        }
    }
    HideSpinner(Key(NetworkProtocolType::CAT_GROWTH_DONE));
}

void HeartBeatProcessor::ParsingHeartBeatCashVerify(const JsonValue& transaction, bool succeeded) {
    std::string userId;
    if (!ReadTransaction(transaction, userId) || !IsOwn(userId)) return;
    if (PurchaseProcessor* purchase = PurchaseProcessor::Instance(); purchase && succeeded) {
        purchase->ParsingResultSuccessBuyGem(transaction);
    }
    HideSpinner(Key(NetworkProtocolType::CASH_VERIFY));
}

void HeartBeatProcessor::ParsingHeartBeatUnregistration(const JsonValue& transaction, bool succeeded) {
    std::string userId;
    if (!ReadTransaction(transaction, userId) || !IsOwn(userId)) return;
    // Released before the handler, which loads the title scene on success.
    HideSpinner(Key(NetworkProtocolType::UNREGISTRATION));
    if (UserProcessor* user = UserProcessor::Instance()) {
        if (succeeded) {
            user->ParsingResultSuccessUnregistration(transaction);
        } else {
            user->ParsingResultFailUnregistration(transaction);
        }
    }
}

void HeartBeatProcessor::ParsingHeartBeatPetShopFreeCatBoxOpen(const JsonValue& transaction, bool succeeded) {
    std::string userId;
    if (!ReadTransaction(transaction, userId) || !IsOwn(userId)) return;
    // Released before the handler.
    HideSpinner(Key(NetworkProtocolType::CAT_TIMER_BOX_OPEN));
    if (PetShopProcessor* petShop = PetShopProcessor::Instance()) {
        if (succeeded) {
            petShop->ParsingResultSuccessPetShopFreeCatBoxOpen(transaction);
        } else {
            petShop->ParsingResultFailPetShopFreeCatBoxOpen(transaction);
        }
    }
}

void HeartBeatProcessor::RegisterMembers(Engine::TypeInfo<HeartBeatProcessor>& info) {
    info.Field("_callTime", &HeartBeatProcessor::_callTime)
        .Method("SuccessHeartBeat", &HeartBeatProcessor::SuccessHeartBeat)
        .Method("FailHeartBeat", &HeartBeatProcessor::FailHeartBeat)
        .Method("SuccessCheckingBlockHashResult", &HeartBeatProcessor::SuccessCheckingBlockHashResult)
        .Method("FailCheckingBlockHashResult", &HeartBeatProcessor::FailCheckingBlockHashResult);
}

}  // namespace Pawmark::Processor

ENGINE_REGISTER_COMPONENT(Pawmark::Processor::HeartBeatProcessor)
