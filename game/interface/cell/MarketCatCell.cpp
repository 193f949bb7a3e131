/*
 * Fills an offer's card from the cat the market delegate holds and runs its two countdowns. The
 * delegate settles three things: the thumbnail type, whether the list is the player's own, and
 * which market a cancel request goes to. On own lists the end of the offer's time leads to
 * OnEndTimerCallback, which raises the mask, and a tap on the mask goes to MaskClickCallback,
 * which asks the matching processor to cancel. UpdateCell lowers the mask again whenever it
 * redraws the card for a cat it finds.
 */
#include "game/interface/cell/MarketCatCell.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/common/Grade.h"
#include "game/gamedata/PlayerManager.h"
#include "game/helper/EnumHelper.h"
#include "game/helper/StringHelper.h"
#include "game/interface/list/InterfaceCalls.h"
#include "game/interface/list/MarketCatListDelegate.h"
#include "game/processor/CrossBreedProcessor.h"
#include "game/processor/PetShopProcessor.h"
#include "game/resource/ResourceManager.h"
#include "game/utils/UITimer.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

namespace Pawmark::Interface {

namespace {
// An inactive schedule also stops the timer, as a recycled card may still be counting for the cat
// it showed before.
void StartOrHide(UITimer* timer, const GameData::BaseSchedule& schedule) {
    if (!timer) return;
    timer->gameObject()->SetActive(schedule._active);
    if (schedule._active)
        timer->StartTimer(schedule._startTime, schedule._remainTime);
    else
        timer->StopTimer();
}
}  // namespace

CatListDelegate* MarketCatCell::FindDelegate() const {
    return GetComponentInParent<MarketCatListDelegate>();
}

bool MarketCatCell::ThumbnailType(Common::ListCatType& type) const {
    auto* market = dynamic_cast<MarketCatListDelegate*>(_delegate);
    // False means no thumbnail is requested, and type is left as it was.
    if (!market) return false;
    type = market->catType();
    return true;
}

void MarketCatCell::UpdateCell(int32_t index) {
    auto* market = dynamic_cast<MarketCatListDelegate*>(_delegate);
    if (!market || !market->HasEntry(index)) return;
    const GameData::OwnedCat* cat = market->Cat(market->EntryAt(index));
    if (!cat) return;
    const bool selected = cat->_serial == market->selectedSerial();
    if (Widgets::UISprite* normal = _normalUS.Get()) normal->SetEnabled(!selected);
    if (Widgets::UISprite* sprite = _selectedUS.Get()) sprite->SetEnabled(selected);
    // Lowered before the offer's timer starts below, so a mask raised when the time ends is not
    // wiped by the same redraw.
    if (Engine::GameObject* block = _blockUS.Get()) block->SetActive(false);
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    // The && binds tighter than ?:, so the player's name needs both an own list and a player
    // manager; otherwise the offer's owner name is shown.
    if (Widgets::UILabel* label = _userNameUL.Get())
        label->SetText(market->own() && player ? player->GetPlayerName() : cat->_ownerUserName);
    if (Widgets::UILabel* label = _serialNumberUL.Get())
        label->SetText("CAT#" + std::to_string(cat->_serial));
    if (Widgets::UILabel* label = _genUL.Get()) label->SetText(std::to_string(cat->_gen));
    StartOrHide(_crossBreedWaitingTimer.Get(), cat->_crossBreedWatingScheule);
    if (Widgets::UILabel* label = _crossBreedSpeedUL.Get()) {
        // Without the resource manager the label is emptied, so it can't keep the speed of the
        // previous cat.
        Resource::ResourceManager* content = Resource::ResourceManager::Instance();
        label->SetText(content ? content->GetBreedCooldownName(cat->_crossBreedSpeed) : std::string());
    }
    if (Widgets::UILabel* label = _priceUL.Get())
        label->SetText(Helper::StringHelper::ConvertFormatWithCommas(cat->_price));
    if (UITimer* remain = _crossBreedRemainTime.Get()) {
        // Only the player's own offers end in a mask; the others' simply run out.
        remain->onEndTimer = nullptr;
        if (market->own()) {
            // The callback holds a Ref instead of a raw this and asks it for the cell when the
            // time ends; if it gives null, nothing happens.
            Engine::Ref<MarketCatCell> self(this);
            remain->onEndTimer = [self] {
                if (MarketCatCell* cell = self.Get()) cell->OnEndTimerCallback();
            };
        }
        // Shown whatever the schedule's _active says, unlike the wait timer above.
        remain->gameObject()->SetActive(true);
        remain->StartTimer(cat->_remainScheule._startTime, cat->_remainScheule._remainTime);
    }
    ShowGradeIcon(_classUS.Get(), cat->_grade);
}

void MarketCatCell::OnEndTimerCallback() {
    if (Engine::GameObject* block = _blockUS.Get()) block->SetActive(true);
}

void MarketCatCell::OnSelect() {
    if (_delegate && _delegate->HasEntry(_index)) _delegate->SelectItem(_serial);
}

void MarketCatCell::CopyClickCallback() {
    auto* market = dynamic_cast<MarketCatListDelegate*>(_delegate);
    const GameData::OwnedCat* cat = market ? market->Cat(_serial) : nullptr;
    if (cat) InterfaceCalls::CopyToClipboard(cat->_ownerUserName);
}

void MarketCatCell::MaskClickCallback() {
    auto* market = dynamic_cast<MarketCatListDelegate*>(_delegate);
    // The cancel request goes out only from the player's own lists; a tap elsewhere ends here.
    if (!market || !market->own()) return;
    // CROSSBREED goes to the breeding processor, any other market to the pet shop's.
    if (market->market() == MarketCatListDelegate::Market::CROSSBREED) {
        if (Processor::CrossBreedProcessor* breed = Processor::CrossBreedProcessor::Instance())
            breed->RequestCrossBreedCancelAuction(_serial);
    } else if (Processor::PetShopProcessor* shop = Processor::PetShopProcessor::Instance()) {
        shop->RequestPetShopCancelAuction(_serial);
    }
}

void MarketCatCell::RegisterMembers(Engine::TypeInfo<MarketCatCell>& info) {
    info.Inherit<CatListCell>();
    info.Field("_userNameUL", &MarketCatCell::_userNameUL)
        .Field("_serialNumberUL", &MarketCatCell::_serialNumberUL)
        .Field("_genUL", &MarketCatCell::_genUL)
        .Field("_crossBreedWaitingTimer", &MarketCatCell::_crossBreedWaitingTimer)
        .Field("_crossBreedRemainTime", &MarketCatCell::_crossBreedRemainTime)
        .Field("_crossBreedSpeedUL", &MarketCatCell::_crossBreedSpeedUL)
        .Field("_normalUS", &MarketCatCell::_normalUS)
        .Field("_selectedUS", &MarketCatCell::_selectedUS)
        .Field("_priceUL", &MarketCatCell::_priceUL)
        .Field("_blockUS", &MarketCatCell::_blockUS)
        .Field("_classUS", &MarketCatCell::_classUS)
        .Method("OnEndTimerCallback", &MarketCatCell::OnEndTimerCallback)
        .Method("CopyClickCallback", &MarketCatCell::CopyClickCallback)
        .Method("MaskClickCallback", &MarketCatCell::MaskClickCallback);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::MarketCatCell)
