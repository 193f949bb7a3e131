/*
 * Fills the official shop tab with one box for sale and the state of the free box. UpdateList
 * copies the box's index and price from the shop table, and the buy and gift buttons later send
 * those copies to their popups. It then calls UpdateFreeBox, which shows either the countdown or
 * the ready widget according to the player's schedule. When the countdown runs out, the timer's
 * callback switches to ready through ShowReady.
 */
#include "game/interface/tab/PetShopOfficialTab.h"

#include <string>

#include "engine/core/Application.h"
#include "game/gamedata/PlayerManager.h"
#include "game/interface/account/WebPages.h"
#include "game/interface/list/InterfaceCalls.h"
#include "game/processor/PetShopProcessor.h"
#include "game/resource/ResourceManager.h"
#include "game/utils/UITimer.h"
#include "widgets/UILabel.h"

namespace Pawmark::Interface {

// Runs on the "UpdateList" broadcast from MainTabControlUI::UpdateTabPage. With no table or an
// empty one, the labels, index and price stay as they were, but the free box is still refreshed.
void PetShopOfficialTab::UpdateList() {
    Resource::ResourceManager* content = Resource::ResourceManager::Instance();
    // Only the table's first box is sold here, however many rows it has.
    if (content && !content->GetShopLuckyBoxDic().Empty()) {
        const auto& box = content->GetShopLuckyBoxDic().Records().front();
        _boxIndex = box._index;
        _boxPrice = box._buyValue;
        if (Widgets::UILabel* label = _boxNameUL.Get()) label->SetText(box._name);
        if (Widgets::UILabel* label = _boxPriceUL.Get()) label->SetText(std::to_string(box._buyValue));
    }
    UpdateFreeBox();
}

void PetShopOfficialTab::ShowReady() {
    if (Engine::GameObject* remain = _remainBoxWidget.Get()) remain->SetActive(false);
    if (Engine::GameObject* ready = _readyBoxWidget.Get()) ready->SetActive(true);
}

// Both widgets are hidden first, so without a player neither is shown. Safe to repeat: the state
// is worked out anew from the schedule.
void PetShopOfficialTab::UpdateFreeBox() {
    if (Engine::GameObject* remain = _remainBoxWidget.Get()) remain->SetActive(false);
    if (Engine::GameObject* ready = _readyBoxWidget.Get()) ready->SetActive(false);
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    if (!player) return;
    const Helper::DateTime start = player->GetNextCatBoxOpenScheduleStartTime();
    const int32_t seconds = player->GetNextCatBoxOpenScheduleRemainTime();
    // Dividing as doubles keeps fractions of a second, which the test below relies on.
    const double elapsed = static_cast<double>((Helper::DateTime::Now() - start).Ticks()) /
                           static_cast<double>(Helper::TimeSpan::TicksPerSecond);
    const double left = static_cast<double>(seconds) - elapsed;
    // Less than one whole second left counts as ready. For a 3600 s wait, 600.5 s elapsed leaves
    // 2999.5 and starts the countdown, while 3599.5 s leaves 0.5, which truncates to 0 and shows
    // the box as ready.
    if (left < 0.0 || static_cast<int64_t>(left) <= 0) {
        ShowReady();
        return;
    }
    if (Engine::GameObject* remain = _remainBoxWidget.Get()) remain->SetActive(true);
    if (UITimer* timer = _remainBoxTimer.Get()) {
        // The callback holds a Ref and checks it when it fires, because the tab may be gone by the
        // time the countdown ends.
        Engine::Ref<PetShopOfficialTab> self(this);
        timer->onEndTimer = [self] {
            if (PetShopOfficialTab* tab = self.Get()) tab->ShowReady();
        };
        // Started after the callback is in place, so an expiry finds it. It is given the
        // schedule's own start and full length, not the seconds left.
        timer->StartTimer(start, seconds);
    }
}

void PetShopOfficialTab::BuyClickCallback() {
    InterfaceCalls::Call("ShowPetShopBoxOpenConfirmPopup", static_cast<int>(_boxIndex));
}

// The popup takes one argument, so index and price travel together in a JSON object, with the
// index under "serial". Both date from the last UpdateList that found a box.
void PetShopOfficialTab::GiftClickCallback() {
    Engine::JsonValue box = Engine::JsonValue::MakeObject();
    box.Set("serial", Engine::JsonValue(int64_t{_boxIndex}));
    box.Set("price", Engine::JsonValue(int64_t{_boxPrice}));
    InterfaceCalls::Call("ShowPetShopBoxGiftPopup", box);
}

void PetShopOfficialTab::InfoClickCallback() {
    InterfaceCalls::Call("ShowPetShopBoxInfoPopup");
}

// Only sends the request; the widgets stay as they are until ShowReady or UpdateFreeBox runs
// again.
void PetShopOfficialTab::FreeBoxClickCallback() {
    if (Processor::PetShopProcessor* shop = Processor::PetShopProcessor::Instance())
        shop->RequestFreeCatBoxOpen();
}

void PetShopOfficialTab::ServiceClickCallback() {
    Engine::Application::OpenURL(WebPages::PageUrl(kServiceTermsPath));
}

// UpdateFreeBox is registered beside UpdateList so that the free box can be refreshed by name
// without reading the shop table again.
void PetShopOfficialTab::RegisterMembers(Engine::TypeInfo<PetShopOfficialTab>& info) {
    info.Field("_boxNameUL", &PetShopOfficialTab::_boxNameUL)
        .Field("_boxPriceUL", &PetShopOfficialTab::_boxPriceUL)
        .Field("_remainBoxWidget", &PetShopOfficialTab::_remainBoxWidget)
        .Field("_readyBoxWidget", &PetShopOfficialTab::_readyBoxWidget)
        .Field("_remainBoxTimer", &PetShopOfficialTab::_remainBoxTimer)
        .Method("UpdateList", &PetShopOfficialTab::UpdateList)
        .Method("UpdateFreeBox", &PetShopOfficialTab::UpdateFreeBox)
        .Method("BuyClickCallback", &PetShopOfficialTab::BuyClickCallback)
        .Method("GiftClickCallback", &PetShopOfficialTab::GiftClickCallback)
        .Method("InfoClickCallback", &PetShopOfficialTab::InfoClickCallback)
        .Method("FreeBoxClickCallback", &PetShopOfficialTab::FreeBoxClickCallback)
        .Method("ServiceClickCallback", &PetShopOfficialTab::ServiceClickCallback);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::PetShopOfficialTab)
