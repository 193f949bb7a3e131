/*
 * Moves the drawer between its resting place and the open height, and passes sort choices on to
 * the care page. Taps and releases only set a target through StartMove; Update does the gliding
 * frame by frame and calls OnMovingEnded on arrival, which is when _opened changes. Update also
 * clamps the height and derives the fades from it, so a dragged drawer fades just like a gliding
 * one. The sort box and the direction toggle store their choice in CareTabUI and then have it
 * rebuild its list.
 */
#include "game/interface/tab/MyCatDragWindowPopup.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/interface/list/CatSortLabel.h"
#include "game/interface/list/InterfaceCalls.h"
#include "game/interface/list/UIDropDownGroup.h"
#include "game/interface/tab/CareTabUI.h"
#include "widgets/TweenAlpha.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

namespace Pawmark::Interface {

namespace {
constexpr int32_t kCatListTutorial = 5;
// The glide ends this close to either end.
constexpr float kEndOpened = 865.0f;
constexpr float kEndClosed = 5.0f;

// A null widget gives null, so Awake can pass in Refs that were never set.
Widgets::TweenAlpha* AlphaOf(Engine::Component* widget) {
    return widget ? widget->gameObject()->GetComponent<Widgets::TweenAlpha>() : nullptr;
}
}  // namespace

// The resting position must be read before anything moves the window, since ClosePopup returns to
// it. Fade tweens already set are kept; only empty ones are looked up on their widgets.
void MyCatDragWindowPopup::Awake() {
    if (Engine::GameObject* window = _windowTrans.Get()) _initPos = window->transform().localPosition();
    if (!_curCatAlpha) _curCatAlpha = AlphaOf(_curCatUL.Get());
    if (!_maxCatAlpha) _maxCatAlpha = AlphaOf(_maxCatUL.Get());
    if (!_closeAlpha) _closeAlpha = AlphaOf(_closeUS.Get());
}

// Searches the scene only while the Ref is empty and keeps what it finds. A failed search is
// repeated on the next call, and callers must handle null.
CareTabUI* MyCatDragWindowPopup::CareTab() {
    if (!_careTabUI) _careTabUI = Engine::SceneManager::FindObjectOfType<CareTabUI>();
    return _careTabUI.Get();
}

std::string MyCatDragWindowPopup::SortLabel(int32_t dropdownIndex) {
    return CatSortLabel::For(dropdownIndex, false);
}

// A call during a glide just swaps the target: Update reads the current position anew, so the
// drawer turns round from where it is.
void MyCatDragWindowPopup::StartMove(Engine::Vector3 target) {
    _targetPos = target;
    _moving = true;
}

void MyCatDragWindowPopup::OpenPopup() {
    StartMove(Engine::Vector3(_initPos.x, kOpenedY, _initPos.z));
}

void MyCatDragWindowPopup::ClosePopup() {
    StartMove(_initPos);
}

// _opened holds the last settled state, not the direction of a running glide. A second tap while
// the drawer is still opening therefore calls OpenPopup again.
void MyCatDragWindowPopup::TogglePopup() {
    if (_opened)
        ClosePopup();
    else
        OpenPopup();
}

// The threshold sits a tenth of the 870 travel from the side the drawer started on. From open, a
// release at y 800 reopens it and 700 shuts it; from closed, 100 opens it and 50 lets it fall
// back.
void MyCatDragWindowPopup::OnReleaseCallback() {
    Engine::GameObject* window = _windowTrans.Get();
    if (!window) return;
    const float threshold = _opened ? kReleaseOpenWhileOpened : kReleaseOpenWhileClosed;
    if (window->transform().localPosition().y >= threshold)
        OpenPopup();
    else
        ClosePopup();
}

void MyCatDragWindowPopup::Update() {
    Engine::GameObject* window = _windowTrans.Get();
    if (!window) return;
    Engine::Transform& trans = window->transform();
    if (_moving) {
        const Engine::Vector3 current = trans.localPosition();
        // At speed 10 and a 1/60 s frame, t is about 0.167, so a glide from 0 to 870 first moves
        // 145 and then slows down. The clamp to 1 makes a long frame land on the target instead of
        // overshooting.
        const float t = std::clamp(_speed * Engine::Time::deltaTime(), 0.0f, 1.0f);
        const Engine::Vector3 next = current + (_targetPos - current) * t;
        trans.SetLocalPosition(next);
        // A step that covers a share of the remaining distance keeps getting smaller, so the glide
        // is cut off near either end and snapped to the target. For closing to finish this way,
        // the resting y must be at or below kEndClosed.
        if (next.y >= kEndOpened || next.y <= kEndClosed) {
            trans.SetLocalPosition(_targetPos);
            OnMovingEnded();
            _moving = false;
        }
    }
    // This part also runs without a glide, because a drag moves the window from outside. Past
    // either end, y is held at 870 or 0 and x is set back to 0.
    Engine::Vector3 position = trans.localPosition();
    if (position.y >= kOpenedY) {
        position = Engine::Vector3(0.0f, kOpenedY, position.z);
        trans.SetLocalPosition(position);
    } else if (position.y <= 0.0f) {
        position = Engine::Vector3(0.0f, 0.0f, position.z);
        trans.SetLocalPosition(position);
    }
    // The clamp above keeps this within 0 to 1. At y 435 the share is 0.5, giving the labels alpha
    // 0.5 and the background 0.3.
    const float share = position.y / kOpenedY;
    if (Widgets::TweenAlpha* alpha = _backgroundAlpha.Get()) alpha->SetValue(share * kBackgroundMaxAlpha);
    for (Widgets::TweenAlpha* alpha : {_curCatAlpha.Get(), _maxCatAlpha.Get(), _closeAlpha.Get()}) {
        if (alpha) alpha->SetValue(share);
    }
}

// Judges by the target, not by the window's position, so any target below kOpenedY counts as
// closed.
void MyCatDragWindowPopup::OnMovingEnded() {
    UpdatePopupState(_targetPos.y >= kOpenedY);
}

// The tutorial is requested whenever a glide ends open, not only the first time.
void MyCatDragWindowPopup::UpdatePopupState(bool opened) {
    _opened = opened;
    if (Widgets::UISprite* arrow = _btnArrowUS.Get())
        arrow->SetSpriteName(opened ? "Icn_Arrow_Down" : "Icn_Arrow_Up");
    if (opened) InterfaceCalls::ShowTutorial(kCatListTutorial);
}

void MyCatDragWindowPopup::ShowDropDown(bool shown) {
    if (UIDropDownGroup* group = _dropdownGroup.Get()) group->SetShown(shown);
    if (Widgets::UISprite* up = _selectBoxUpArrowUS.Get()) up->SetEnabled(shown);
    if (Widgets::UISprite* down = _selectBoxDownArrowUS.Get()) down->SetEnabled(!shown);
}

void MyCatDragWindowPopup::DropDownSelectBoxCallback() {
    UIDropDownGroup* group = _dropdownGroup.Get();
    if (!group) return;
    // Read before ShowDropDown changes it. The current sort is passed to the group only when the
    // list is being opened, with 1 standing in when there is no care page.
    const bool wasShown = group->shown();
    ShowDropDown(!wasShown);
    if (!wasShown) {
        CareTabUI* care = CareTab();
        group->UpdateGroup(care ? static_cast<int32_t>(care->CareCatSort()) : 1);
    }
}

// The index is cast straight to CatSort, so the drop-down entries must be numbered like that enum.
// The sort is stored before the rebuild so that the new list can use it. Without a care page the
// box still closes and shows the chosen text.
void MyCatDragWindowPopup::DropDownSelectItem(int32_t dropdownIndex) {
    if (CareTabUI* care = CareTab()) {
        care->SetCareCatSort(static_cast<Common::CatSort>(dropdownIndex));
        care->UpdateCareCatList();
    }
    ShowDropDown(false);
    if (Widgets::UILabel* label = _selectBoxUL.Get()) label->SetText(SortLabel(dropdownIndex));
}

void MyCatDragWindowPopup::OnToggleValueChanged(bool ascending) {
    if (CareTabUI* care = CareTab()) {
        care->SetCareCatAscending(ascending);
        care->UpdateCareCatList();
    }
}

// Writes only the current count; this class fades the label for the maximum but does not set its
// text.
void MyCatDragWindowPopup::SetCatCount(int32_t count) {
    if (Widgets::UILabel* label = _curCatUL.Get()) label->SetText(std::to_string(count));
}

void MyCatDragWindowPopup::RegisterMembers(Engine::TypeInfo<MyCatDragWindowPopup>& info) {
    info.Field("_windowTrans", &MyCatDragWindowPopup::_windowTrans)
        .Field("_speed", &MyCatDragWindowPopup::_speed)
        .Field("_backgroundAlpha", &MyCatDragWindowPopup::_backgroundAlpha)
        .Field("_curCatAlpha", &MyCatDragWindowPopup::_curCatAlpha)
        .Field("_maxCatAlpha", &MyCatDragWindowPopup::_maxCatAlpha)
        .Field("_closeAlpha", &MyCatDragWindowPopup::_closeAlpha)
        .Field("_curCatUL", &MyCatDragWindowPopup::_curCatUL)
        .Field("_maxCatUL", &MyCatDragWindowPopup::_maxCatUL)
        .Field("_closeUS", &MyCatDragWindowPopup::_closeUS)
        .Field("_btnArrowUS", &MyCatDragWindowPopup::_btnArrowUS)
        .Field("_selectBoxUL", &MyCatDragWindowPopup::_selectBoxUL)
        .Field("_selectBoxUpArrowUS", &MyCatDragWindowPopup::_selectBoxUpArrowUS)
        .Field("_selectBoxDownArrowUS", &MyCatDragWindowPopup::_selectBoxDownArrowUS)
        .Field("_dropdownGroup", &MyCatDragWindowPopup::_dropdownGroup)
        .Field("_careTabUI", &MyCatDragWindowPopup::_careTabUI)
        .Method("TogglePopup", &MyCatDragWindowPopup::TogglePopup)
        .Method("OpenPopup", &MyCatDragWindowPopup::OpenPopup)
        .Method("ClosePopup", &MyCatDragWindowPopup::ClosePopup)
        .Method("CloseClickCallback", &MyCatDragWindowPopup::CloseClickCallback)
        .Method("OnReleaseCallback", &MyCatDragWindowPopup::OnReleaseCallback)
        .Method("DropDownSelectBoxCallback", &MyCatDragWindowPopup::DropDownSelectBoxCallback)
        .Method("DropDownSelectItem", &MyCatDragWindowPopup::DropDownSelectItem)
        .Method("OnToggleValueChanged", &MyCatDragWindowPopup::OnToggleValueChanged)
        .Method("SetCatCount", &MyCatDragWindowPopup::SetCatCount);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::MyCatDragWindowPopup)
