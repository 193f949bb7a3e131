#include "game/processor/PurchaseProcessor.h"

#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/common/NetworkProtocolType.h"
#include "game/common/RefusalLog.h"
#include "game/gamedata/PlayerManager.h"
#include "game/helper/JsonHelper.h"
#include "game/network/NetworkGenerator.h"
#include "game/processor/ProcessorNotices.h"
#include "game/purchase/InAppPurchaseService.h"
#include "game/resource/ResourceManager.h"

namespace Pawmark::Processor {

namespace {
using Common::NetworkProtocolType;
using Engine::JsonValue;
using GameData::PlayerManager;
using Helper::JsonHelper;
using Network::NetworkGenerator;
using Purchase::InAppPurchaseService;

// The gems of the product a verified payload names: the transaction carries the payload it verified
// as its "data". Nothing when the payload cannot be read or names no product of the gem table.
std::optional<int32_t> VerifiedGemAmount(const JsonValue& transaction) {
    const Resource::ResourceManager* resources = Resource::ResourceManager::Instance();
    const JsonValue* data = transaction.Find("data");
    if (!resources || !data || !data->IsString()) return std::nullopt;
    const std::optional<JsonValue> payload = JsonValue::Parse(data->AsString());
    if (!payload || !payload->IsObject()) return std::nullopt;
    const JsonValue& productId = (*payload)["product_id"];
    if (!productId.IsString() || productId.AsString().empty()) return std::nullopt;
    const std::optional<Resource::ShopGem> row = resources->FindShopGemWithProductId(productId.AsString());
    if (!row) return std::nullopt;
    return row->_gemAmount;
}
}  // namespace

InAppPurchaseService* PurchaseProcessor::PurchaseService() const {
    return _purchaseService.Get();
}

void PurchaseProcessor::Awake() {
    RegisteredProcessor::Awake();
    _account.Load();
}

void PurchaseProcessor::Start() {
    Resource::ResourceManager* resources = ProcessorNotices::ContentOrLog("setting up the gem store");
    if (!resources) return;
    InAppPurchaseService* service = gameObject()->GetComponent<InAppPurchaseService>();
    if (!service) {
        Common::RefusalLog::Missing("the purchase service beside the processor", "setting up the gem store");
        return;
    }
    _purchaseService = service;

    Engine::Ref<PurchaseProcessor> self(this);
    service->onPurchaseResultSuccess = [self](const std::string& payload) {
        if (PurchaseProcessor* processor = self.Get()) processor->OnPurchaseSuccess(payload);
    };
    service->onPurchaseResultFailed = [self] {
        if (PurchaseProcessor* processor = self.Get()) processor->OnPurchaseFailed();
    };

    std::vector<std::string> productIds;
    for (const Resource::ShopGem& row : resources->GetShopGemInfoDic()) productIds.push_back(row._productId);
    if (!productIds.empty()) service->InitializePurchasing(productIds);
}

void PurchaseProcessor::BuyGem(int32_t index) {
    const Resource::ResourceManager* resources = ProcessorNotices::ContentOrLog("buying gems");
    if (!resources) return;
    _requestIndex = index;
    _requestGemAmount = resources->GetShopGemAmount(index);
    const std::string productId = resources->GetShopGemPoductId(index);
    InAppPurchaseService* service = _purchaseService.Get();
    if (!productId.empty() && service) service->BuyProductID(productId);
}

void PurchaseProcessor::OnPurchaseSuccess(const std::string& payload) {
    RequestBuyGem(payload);
}

// A failed or cancelled store purchase changes nothing; the store has logged it.
void PurchaseProcessor::OnPurchaseFailed() {}

void PurchaseProcessor::RequestBuyGem(const std::string& payload) {
    // The signature covers the payload text exactly as the store issued it.
    _account.SendSigned(this, NetworkProtocolType::CASH_VERIFY, NetworkGenerator::MakePurchaseData(payload));
}

// The gems are credited when the verification comes back in a block.
void PurchaseProcessor::SuccessBuyGem(const JsonValue&) {}

void PurchaseProcessor::FailBuyGem(const JsonValue& reply) {
    ProcessorNotices::FailReply(reply, NetworkProtocolType::CASH_VERIFY);
}

void PurchaseProcessor::ParsingResultSuccessBuyGem(const JsonValue& transaction) {
    if (!JsonHelper::HasData(transaction)) return;
    PlayerManager* player = PlayerManager::Instance();
    if (!player) return;
    // The server credited the product the payload names, so the same amount is credited here; the
    // row of the last purchase started only stands in when the payload cannot be read (two purchases
    // may be verified in one heartbeat).
    const int32_t gems = VerifiedGemAmount(transaction).value_or(_requestGemAmount);
    if (gems > 0) player->AddPlayerGem(static_cast<uint64_t>(gems));
    ProcessorNotices::UpdateAssets();
}

// A refused verification credits nothing; the heartbeat releases the spinner.
void PurchaseProcessor::ParsingResultFailBuyGem(const JsonValue&) {}

void PurchaseProcessor::RegisterMembers(Engine::TypeInfo<PurchaseProcessor>& info) {
    info.Method("SuccessBuyGem", &PurchaseProcessor::SuccessBuyGem)
        .Method("FailBuyGem", &PurchaseProcessor::FailBuyGem);
}

}  // namespace Pawmark::Processor

ENGINE_REGISTER_COMPONENT(Pawmark::Processor::PurchaseProcessor)
