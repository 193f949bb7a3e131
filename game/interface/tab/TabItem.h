#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace Widgets {
class UILabel;
}

namespace Pawmark::Interface {

// One button of the tab bar: it names the page it shows and tells the tab control when pressed.
// While its tab is the current one its highlight shows and its label turns light on brown.
class TabItem : public Engine::Component {
public:
    std::function<void(int32_t tabIndex, Engine::GameObject* targetPage)> onSelectedTab;

    // The tab button was pressed.
    void TabSelectCallback();
    void ActiveTab();
    void InactiveTab();

    int32_t tabIndex() const { return _tabIndex; }
    Engine::GameObject* targetPage() const { return _targetPage.Get(); }
    bool isActive() const { return _active; }

    static void RegisterMembers(Engine::TypeInfo<TabItem>& info);

private:
    Engine::Ref<Engine::GameObject> _targetPage;
    Engine::Ref<Engine::GameObject> _selectedCell;
    Engine::Ref<Widgets::UILabel> _textUL;
    int32_t _tabIndex = 0;
    bool _active = false;
};

}  // namespace Pawmark::Interface
