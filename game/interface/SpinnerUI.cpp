/*
 * Enables one loading label at a time, moving on after each step and wrapping at the end of the
 * list.
 */
#include "game/interface/SpinnerUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "widgets/UILabel.h"

namespace Pawmark::Interface {

void SpinnerUI::RegisterMembers(Engine::TypeInfo<SpinnerUI>& info) {
    info.Field("_loadingULList", &SpinnerUI::_loadingULList);
}

void SpinnerUI::Update() {
    // Also keeps the modulo below from dividing by 0.
    if (_loadingULList.empty()) return;
    _deltaTime += Engine::Time::deltaTime();
    if (_deltaTime < kStepSeconds) return;
    for (const auto& label : _loadingULList)
        if (Widgets::UILabel* mark = label.Get()) mark->SetEnabled(false);
    _curIndex = (_curIndex + 1) % static_cast<int32_t>(_loadingULList.size());
    if (Widgets::UILabel* mark = _loadingULList[static_cast<size_t>(_curIndex)].Get()) mark->SetEnabled(true);
    // Surplus time is dropped, so a long frame advances by one label only.
    _deltaTime = 0.0f;
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::SpinnerUI)
