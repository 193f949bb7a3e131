/*
 * Drives the care screen: satiety icon, serial, breeding timer, snack counter and the list of
 * owned cats. _catCatSerial names the cat on show. It changes through UpdateCatInfo, reached from
 * a tap in the list by SelectCat or from Update when the main cat controller reports another owned
 * cat. The click callbacks for details and breeding time read that serial and open popups through
 * the interface manager. The cat list is built separately by UpdateCareCatList.
 */
#include "game/interface/tab/CareTabUI.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/character/MainCatController.h"
#include "game/controller/CatListSorter.h"
#include "game/gamedata/PlayerManager.h"
#include "game/interface/list/CareCatListDelegate.h"
#include "game/interface/list/InterfaceCalls.h"
#include "game/interface/tab/MyCatDragWindowPopup.h"
#include "game/resource/ResourceManager.h"
#include "game/scene/GameManager.h"
#include "game/utils/UITimer.h"
#include "widgets/UILabel.h"

namespace Pawmark::Interface {

namespace {
// Satiety left now, as the main cat works it out: a point lost per table step since the last feeding,
// a feeding time in the future counting as a gain, never below 0.
int32_t CurrentSatiety(const GameData::OwnedCat& cat, const Resource::ResourceManager& content) {
    // For example, with satiety 50, one point per 60 seconds and 150 seconds elapsed, 150 / 60
    // gives 2 lost, so 48 remain; a feeding time 150 seconds ahead gives -2 and 52.
    const Helper::TimeSpan elapsed = Helper::DateTime::Now() - cat._lastFeedTime;
    const int64_t seconds = elapsed.Ticks() / Helper::TimeSpan::TicksPerSecond;
    // A step below 1 means no loss, which also keeps the division away from zero.
    const int64_t lost = content.SatietyTime() >= 1 ? seconds / content.SatietyTime() : 0;
    const int64_t remaining = static_cast<int64_t>(cat._satiety) - lost;
    // The upper bound matters because a feeding time far in the future could push the sum past
    // int32_t.
    return remaining <= 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(remaining, INT32_MAX));
}

// An unset reference is skipped, so the remaining widgets are still updated.
void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* target = object.Get()) target->SetActive(shown);
}
}  // namespace

void CareTabUI::Awake() {
    if (!_catController) {
        if (Engine::GameObject* main = Engine::GameObject::Find(kMainObjectName))
            _catController = main->GetComponent<Controller::MainCatController>();
    }
    // The callback holds this tab's raw pointer, so it may run only while the tab exists.
    if (CareCatListDelegate* list = _careCatListDelegate.Get())
        list->onSelectCat = [this](int32_t serial) { SelectCat(serial); };
}

void CareTabUI::Update() {
    const Controller::MainCatController* cat = _catController.Get();
    // UpdateCatInfo stores the serial, so later calls stop here until the main cat changes again.
    if (!cat || cat->CatSerial() == _catCatSerial) return;
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    if (player && player->GetOwnedCatWithSerial(cat->CatSerial())) UpdateCatInfo(cat->CatSerial());
}

void CareTabUI::SelectCat(int32_t serial) {
    // Loading goes through the game manager; the panel is updated even when there is none.
    if (Scene::GameManager* game = Scene::GameManager::Instance()) game->LoadCatResource(serial);
    UpdateCatInfo(serial);
}

void CareTabUI::UpdateCatInfo(int32_t serial) {
    // Stored before the lookups, so the click callbacks use the new serial even if an early return
    // leaves the widgets as they were.
    _catCatSerial = serial;
    Resource::ResourceManager* content = Resource::ResourceManager::Instance();
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    if (!content || !player) return;
    const GameData::OwnedCat* cat = player->GetOwnedCatWithSerial(serial);
    if (!cat) return;
    // At most one of the four icons shows; a step outside 0 to 3 hides them all.
    const int32_t step = content->FindSatietyStepIndex(CurrentSatiety(*cat, *content));
    SetShown(_zeroSatietyUW, step == 0);
    SetShown(_redSatietyUW, step == 1);
    SetShown(_orangeSatietyUW, step == 2);
    SetShown(_greenSatietyUW, step == 3);
    if (Widgets::UILabel* label = _serialNumberUL.Get()) label->SetText("CAT#" + std::to_string(serial));
    if (UITimer* timer = _crossBreedTimer.Get())
        timer->StartTimer(cat->_crossBreedWatingScheule._startTime,
                          cat->_crossBreedWatingScheule._remainTime);
    UpdateSnackInfo();
    if (CareCatListDelegate* list = _careCatListDelegate.Get()) {
        // The selection is set first so that the redraw can show it.
        list->SetSelectedSerial(serial);
        list->RefreshList();
    }
}

void CareTabUI::UpdateSnackInfo() {
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    // No player counts as no snacks, which shows the buy widget.
    const uint64_t snacks = player ? player->GetPlayerSnack() : 0;
    SetShown(_remainSnackUS, snacks > 0);
    SetShown(_buySnackUS, snacks == 0);
    if (snacks > 0) {
        if (Widgets::UILabel* label = _remainSnackUL.Get()) label->SetText(std::to_string(snacks));
    }
}

std::vector<int32_t> CareTabUI::CareCatSerials() const {
    std::vector<int32_t> serials;
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    if (!player) return serials;
    std::vector<const GameData::OwnedCat*> cats;
    for (const auto& cat : player->GetOwnedCatDic()) cats.push_back(cat.get());
    Controller::CatListSorter::Sort(cats, Controller::CatSortList::CARE_CAT, _careCatSort, _careCatAscending);
    serials.reserve(cats.size());
    for (const GameData::OwnedCat* cat : cats) serials.push_back(cat->_serial);
    return serials;
}

void CareTabUI::UpdateCareCatList() {
    // Built once, so that the list and the drawer work from the same cats and the count matches
    // the entries.
    const std::vector<int32_t> serials = CareCatSerials();
    if (CareCatListDelegate* list = _careCatListDelegate.Get()) list->SetList(serials);
    if (MyCatDragWindowPopup* drawer = GetComponentInChildren<MyCatDragWindowPopup>(true))
        drawer->SetCatCount(static_cast<int32_t>(serials.size()));
}

void CareTabUI::SnackButtonClickCallback() {
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    // With snacks left but no controller the tap does nothing; the buy popup is for an empty stock
    // or a missing player.
    if (player && player->GetPlayerSnack() > 0) {
        if (Controller::MainCatController* cat = _catController.Get()) cat->UpdateEatAnimation();
        return;
    }
    InterfaceCalls::Call("ShowBuyCatSnacksPopup");
}

void CareTabUI::DetailClickCallback() {
    // Serial 0 counts as a cat; a negative one opens nothing.
    if (_catCatSerial >= 0)
        InterfaceCalls::Call("ShowCareCatDetailInfoPopup", static_cast<int>(_catCatSerial));
}

void CareTabUI::BreedTimerClickCallback() {
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    const GameData::OwnedCat* cat = player ? player->GetOwnedCatWithSerial(_catCatSerial) : nullptr;
    // A cat whose breeding wait is not running has no time to reduce.
    if (!cat || !cat->_crossBreedWatingScheule.IsRunning()) return;
    InterfaceCalls::Call("ShowBreedWaitingTimeReducePopup", static_cast<int>(_catCatSerial));
}

void CareTabUI::RegisterMembers(Engine::TypeInfo<CareTabUI>& info) {
    info.Field("_catController", &CareTabUI::_catController)
        .Field("_serialNumberUL", &CareTabUI::_serialNumberUL)
        .Field("_crossBreedTimer", &CareTabUI::_crossBreedTimer)
        .Field("_remainSnackUS", &CareTabUI::_remainSnackUS)
        .Field("_buySnackUS", &CareTabUI::_buySnackUS)
        .Field("_remainSnackUL", &CareTabUI::_remainSnackUL)
        .Field("_zeroSatietyUW", &CareTabUI::_zeroSatietyUW)
        .Field("_redSatietyUW", &CareTabUI::_redSatietyUW)
        .Field("_orangeSatietyUW", &CareTabUI::_orangeSatietyUW)
        .Field("_greenSatietyUW", &CareTabUI::_greenSatietyUW)
        .Field("_careCatListDelegate", &CareTabUI::_careCatListDelegate)
        .Method("UpdateCatInfo", &CareTabUI::UpdateCatInfo)
        .Method("RefreshCatInfo", &CareTabUI::RefreshCatInfo)
        .Method("UpdateSnackInfo", &CareTabUI::UpdateSnackInfo)
        .Method("UpdateCareCatList", &CareTabUI::UpdateCareCatList)
        .Method("SnackButtonClickCallback", &CareTabUI::SnackButtonClickCallback)
        .Method("DetailClickCallback", &CareTabUI::DetailClickCallback)
        .Method("BreedTimerClickCallback", &CareTabUI::BreedTimerClickCallback);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::CareTabUI)
