#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/math/Vector3.h"

namespace Widgets {
class TweenAlpha;
class UILabel;
class UISprite;
}  // namespace Widgets

namespace Pawmark::Interface {

class CareTabUI;
class UIDropDownGroup;

// The care page's slide-up drawer with the list of the player's cats and its sort box. It glides open
// (to y 870) or shut (to where it rests), can be dragged anywhere between, and on release opens or shuts
// by how far it was pulled. The dim behind it and its labels fade in with its height.
class MyCatDragWindowPopup : public Engine::Component {
public:
    static constexpr float kOpenedY = 870.0f;
    static constexpr float kReleaseOpenWhileOpened = 783.0f;
    static constexpr float kReleaseOpenWhileClosed = 87.0f;
    static constexpr float kBackgroundMaxAlpha = 0.6f;

    void TogglePopup();
    void OpenPopup();
    void ClosePopup();
    void CloseClickCallback() { ClosePopup(); }
    // The player let go of the drawer after dragging it.
    void OnReleaseCallback();
    void DropDownSelectBoxCallback();
    void DropDownSelectItem(int32_t dropdownIndex);
    void OnToggleValueChanged(bool ascending);
    // Shows how many cats the list holds.
    void SetCatCount(int32_t count);

    // The sort box's text for a drop-down index.
    static std::string SortLabel(int32_t dropdownIndex);

    bool opened() const { return _opened; }
    bool moving() const { return _moving; }
    Engine::GameObject* window() const { return _windowTrans.Get(); }

    static void RegisterMembers(Engine::TypeInfo<MyCatDragWindowPopup>& info);

protected:
    void Awake() override;
    void Update() override;

private:
    void StartMove(Engine::Vector3 target);
    void OnMovingEnded();
    void UpdatePopupState(bool opened);
    void ShowDropDown(bool shown);
    CareTabUI* CareTab();

    Engine::Ref<Engine::GameObject> _windowTrans;
    float _speed = 10.0f;
    Engine::Ref<Widgets::TweenAlpha> _backgroundAlpha;
    Engine::Ref<Widgets::TweenAlpha> _curCatAlpha;
    Engine::Ref<Widgets::TweenAlpha> _maxCatAlpha;
    Engine::Ref<Widgets::TweenAlpha> _closeAlpha;
    Engine::Ref<Widgets::UILabel> _curCatUL;
    Engine::Ref<Widgets::UILabel> _maxCatUL;
    Engine::Ref<Widgets::UISprite> _closeUS;
    Engine::Ref<Widgets::UISprite> _btnArrowUS;
    Engine::Ref<Widgets::UILabel> _selectBoxUL;
    Engine::Ref<Widgets::UISprite> _selectBoxUpArrowUS;
    Engine::Ref<Widgets::UISprite> _selectBoxDownArrowUS;
    Engine::Ref<UIDropDownGroup> _dropdownGroup;
    Engine::Ref<CareTabUI> _careTabUI;
    Engine::Vector3 _initPos;
    Engine::Vector3 _targetPos;
    bool _moving = false;
    bool _opened = false;
};

}  // namespace Pawmark::Interface
