#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace Widgets {
class UICenterOnChild;
class UILabel;
}  // namespace Widgets

namespace Pawmark::Interface {

class CareTabUI;
class TabItem;
class TabMover;

// The main scene's tab bar over a strip of four pages (pet shop, care, breeding market, mailbox): the
// tab buttons move the strip and fetch their page's list, a swipe only moves the highlight. Above the
// pages sit the player's name, the gem count and the copy, shop and settings buttons. The processors
// refresh it by message after every change of the player state.
class MainTabControlUI : public Engine::Component {
public:
    void UpdateProfile(const std::string& userName);
    // The gem count as decimal text (a 64-bit count passes through a message as text); shown with
    // thousands separators. Text that is not a count leaves the label alone.
    void UpdateAssets(const std::string& gem);
    void UpdateAssetsCount(uint64_t gem);
    // Rebuilds every page's lists from the player state.
    void UpdateTabPage();
    // The care page's shown cat again (satiety, timers, snacks), after a change to it.
    void RefreshCareCatInfo();

    void OnSelectTab(int32_t tabIndex, Engine::GameObject* targetPage);
    void OnPageCenter(Engine::GameObject* centeredObject);
    void OnSlideFinished() {}
    void UpdateTabState(int32_t selected);

    void ClipboardClickCallback();
    void BuyGemClickCallback();
    void SettingClickCallback();

    Engine::GameObject* PetShopTabPage() const { return Page(1); }
    CareTabUI* CareTabPage() const { return _careTabUI.Get(); }
    Engine::GameObject* CrossBreedTabPage() const { return Page(3); }
    Engine::GameObject* MailTabPage() const { return Page(4); }
    TabItem* Tab(int32_t tabIndex) const;
    int32_t selectedTab() const { return _selectedTab; }

    static void RegisterMembers(Engine::TypeInfo<MainTabControlUI>& info);

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::GameObject* Page(int32_t tabIndex) const;

    Engine::Ref<Widgets::UICenterOnChild> _uICenterOnChild;
    Engine::Ref<TabMover> _tabMover;
    Engine::Ref<Widgets::UILabel> _userNameUL;
    Engine::Ref<Widgets::UILabel> _goldUL;
    Engine::Ref<Engine::GameObject> _tabGroupTrans;
    std::map<int32_t, Engine::Ref<TabItem>> _tabDic;
    std::map<int32_t, Engine::Ref<Engine::GameObject>> _pages;
    Engine::Ref<CareTabUI> _careTabUI;
    int32_t _selectedTab = 0;
};

}  // namespace Pawmark::Interface
