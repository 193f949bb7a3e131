/*
 * Keeps the tab buttons, the page strip and the highlight in step, and passes refreshes on to the
 * pages. Awake builds two maps keyed by tab index, one of tabs and one of pages, and hooks the
 * callbacks; the later methods rely on those maps. A tapped tab comes in through OnSelectTab,
 * which highlights it, moves the strip and asks a processor for fresh data, while a page centred
 * by the strip comes in through OnPageCenter. Both end in UpdateTabState, which holds the selected
 * index. UpdateTabPage and RefreshCareCatInfo then redraw the pages.
 */
#include "game/interface/tab/MainTabControlUI.h"

#include <charconv>

#include "engine/base/Debug.h"
#include "game/gamedata/PlayerManager.h"
#include "game/helper/StringHelper.h"
#include "game/interface/list/InterfaceCalls.h"
#include "game/interface/tab/CareTabUI.h"
#include "game/interface/tab/TabItem.h"
#include "game/interface/tab/TabMover.h"
#include "game/processor/CrossBreedProcessor.h"
#include "game/processor/MailProcessor.h"
#include "game/processor/PetShopProcessor.h"
#include "widgets/UICenterOnChild.h"
#include "widgets/UILabel.h"

namespace Pawmark::Interface {

namespace {
constexpr int32_t kCareTutorial = 2;
}

// Start, Page, Tab and UpdateTabPage work from what is collected here, so this has to run before
// them. Children of the group without a TabItem are passed over.
void MainTabControlUI::Awake() {
    if (Engine::GameObject* group = _tabGroupTrans.Get()) {
        for (Engine::GameObject* child : group->children()) {
            TabItem* tab = child->GetComponent<TabItem>();
            if (!tab) continue;
            tab->onSelectedTab = [this](int32_t index, Engine::GameObject* page) {
                OnSelectTab(index, page);
            };
            // Tab indices must be unique: a second tab with the same index replaces the first
            // here, and the first would no longer be highlighted or dimmed.
            _tabDic[tab->tabIndex()] = tab;
            if (Engine::GameObject* page = tab->targetPage()) {
                _pages[tab->tabIndex()] = page;
                // Index 2 is the care page. If its page has no CareTabUI, the Ref stays empty and
                // the care refreshes below do nothing.
                if (tab->tabIndex() == 2) _careTabUI = page->GetComponent<CareTabUI>();
            }
        }
    }
    if (Widgets::UICenterOnChild* center = _uICenterOnChild.Get()) {
        center->onFinished = [this] { OnSlideFinished(); };
        center->onCenter = [this](Engine::GameObject* centered) { OnPageCenter(centered); };
    }
}

// Only the highlight is set here: the strip is not moved and no list is requested.
void MainTabControlUI::Start() {
    UpdateTabState(2);
    InterfaceCalls::ShowTutorial(kCareTutorial);
}

Engine::GameObject* MainTabControlUI::Page(int32_t tabIndex) const {
    auto found = _pages.find(tabIndex);
    return found == _pages.end() ? nullptr : found->second.Get();
}

TabItem* MainTabControlUI::Tab(int32_t tabIndex) const {
    auto found = _tabDic.find(tabIndex);
    return found == _tabDic.end() ? nullptr : found->second.Get();
}

void MainTabControlUI::UpdateProfile(const std::string& userName) {
    if (Widgets::UILabel* label = _userNameUL.Get()) label->SetText(userName);
}

// Messages carry the count as text, so it is parsed here before UpdateAssetsCount formats it.
void MainTabControlUI::UpdateAssets(const std::string& gem) {
    uint64_t count = 0;
    const char* end = gem.data() + gem.size();
    auto [ptr, error] = std::from_chars(gem.data(), end, count);
    // The whole text has to be digits. For "1,200" parsing stops at the comma, so ptr is short of
    // end and the text is rejected; "-5" and values beyond 64 bits come back as errors.
    if (error != std::errc() || ptr != end || gem.empty()) {
        Engine::Debug::Log("MainTabControlUI: gem count \"" + gem + "\" is not a number");
        return;
    }
    UpdateAssetsCount(count);
}

void MainTabControlUI::UpdateAssetsCount(uint64_t gem) {
    if (Widgets::UILabel* label = _goldUL.Get())
        label->SetText(Helper::StringHelper::ConvertFormatWithCommas(gem));
}

// The pages are reached by method name, so a list that wants this refresh must register an
// "UpdateList" method, as PetShopOfficialTab does. The care list has a differently named method
// and is rebuilt by the direct call at the end.
void MainTabControlUI::UpdateTabPage() {
    for (auto& [index, page] : _pages) {
        if (Engine::GameObject* object = page.Get()) object->BroadcastMessage("UpdateList");
    }
    if (CareTabUI* care = _careTabUI.Get()) care->UpdateCareCatList();
}

void MainTabControlUI::RefreshCareCatInfo() {
    if (CareTabUI* care = _careTabUI.Get()) care->RefreshCatInfo();
}

// The index alone decides what happens; the page argument is ignored. Highlight and movement come
// first and do not wait for the request, and a missing processor skips only the request.
void MainTabControlUI::OnSelectTab(int32_t tabIndex, Engine::GameObject* /*targetPage*/) {
    UpdateTabState(tabIndex);
    if (TabMover* mover = _tabMover.Get()) mover->MoveTab(tabIndex);
    // The care tab, index 2, falls to the default: selecting it requests nothing.
    switch (tabIndex) {
        case 4:
            if (Processor::MailProcessor* mail = Processor::MailProcessor::Instance())
                mail->RequestGetMailList();
            break;
        case 3:
            if (Processor::CrossBreedProcessor* breed = Processor::CrossBreedProcessor::Instance())
                breed->RequestGetCrossBreedCatList();
            break;
        case 1:
            if (Processor::PetShopProcessor* shop = Processor::PetShopProcessor::Instance())
                shop->RequestGetPetShopCatList();
            break;
        default:
            break;
    }
}

// Turns the centred object back into its tab index by comparing it with the stored pages. With no
// match the index stays 0, and UpdateTabState(0) then dims the tabs numbered 1 to 4.
void MainTabControlUI::OnPageCenter(Engine::GameObject* centeredObject) {
    int32_t selected = 0;
    for (auto& [index, page] : _pages) {
        // The null test matters because an empty page Ref also yields null, and would otherwise
        // count as a match for a null object.
        if (centeredObject && page.Get() == centeredObject) selected = index;
    }
    UpdateTabState(selected);
}

// Tabs are told their state even when it has not changed. With tabs 1 to 4 and selected 3, tab 3
// gets ActiveTab and 1, 2 and 4 get InactiveTab.
void MainTabControlUI::UpdateTabState(int32_t selected) {
    _selectedTab = selected;
    for (auto& [index, tab] : _tabDic) {
        TabItem* item = tab.Get();
        if (!item) continue;
        if (index == selected)
            item->ActiveTab();
        else
            item->InactiveTab();
    }
}

void MainTabControlUI::ClipboardClickCallback() {
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    if (!player) return;
    InterfaceCalls::CopyToClipboard(player->GetPlayerName());
}

void MainTabControlUI::BuyGemClickCallback() {
    InterfaceCalls::Call("ShowShopPopup");
}

void MainTabControlUI::SettingClickCallback() {
    InterfaceCalls::Call("ShowSettingPopup");
}

// The fields listed are the ones Awake does not fill itself. OnSelectTab and OnPageCenter are left
// out because they are reached through the callbacks set in Awake, not by name.
void MainTabControlUI::RegisterMembers(Engine::TypeInfo<MainTabControlUI>& info) {
    info.Field("_uICenterOnChild", &MainTabControlUI::_uICenterOnChild)
        .Field("_tabMover", &MainTabControlUI::_tabMover)
        .Field("_userNameUL", &MainTabControlUI::_userNameUL)
        .Field("_goldUL", &MainTabControlUI::_goldUL)
        .Field("_tabGroupTrans", &MainTabControlUI::_tabGroupTrans)
        .Method("UpdateProfile", &MainTabControlUI::UpdateProfile)
        .Method("UpdateAssets", &MainTabControlUI::UpdateAssets)
        .Method("UpdateTabPage", &MainTabControlUI::UpdateTabPage)
        .Method("RefreshCareCatInfo", &MainTabControlUI::RefreshCareCatInfo)
        .Method("UpdateTabState", &MainTabControlUI::UpdateTabState)
        .Method("ClipboardClickCallback", &MainTabControlUI::ClipboardClickCallback)
        .Method("BuyGemClickCallback", &MainTabControlUI::BuyGemClickCallback)
        .Method("SettingClickCallback", &MainTabControlUI::SettingClickCallback);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::MainTabControlUI)
