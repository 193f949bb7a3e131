/*
 * Translates pointer events into a button state and shows that state on the target widget. The
 * handlers go through SetState, which captures the widget's original look once, forces Disabled
 * while the button is off, and calls Apply to set colour and sprite. _hovered is tracked apart
 * from the state, so that the end of a press or drag knows which look to return to. A click runs
 * the onClick delegates with this button as the current one.
 */
#include "widgets/UIButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "widgets/UISprite.h"
#include "widgets/UIWidget.h"

namespace Widgets {

namespace {
UIButton*& Current() {
    static UIButton* current = nullptr;
    return current;
}
}  // namespace

void UIButton::RegisterMembers(Engine::TypeInfo<UIButton>& t) {
    t.Field("onClick", &UIButton::onClick);
    t.Field("isEnabled", &UIButton::_isEnabled);
    t.Field("tweenTarget", &UIButton::_tweenTarget);
    t.Field("hover", &UIButton::_hover);
    t.Field("pressed", &UIButton::_pressed);
    t.Field("disabledColor", &UIButton::_disabledColor);
    t.Field("normalSprite", &UIButton::_normalSprite);
    t.Field("hoverSprite", &UIButton::_hoverSprite);
    t.Field("pressedSprite", &UIButton::_pressedSprite);
    t.Field("disabledSprite", &UIButton::_disabledSprite);
}

UIButton* UIButton::current() {
    return Current();
}

// Falls back to the button's own object when no target is set or the reference yields null.
Engine::GameObject* UIButton::tweenTarget() const {
    if (Engine::GameObject* t = _tweenTarget.Get()) return t;
    return gameObject();
}

UIWidget* UIButton::TargetWidget() const {
    Engine::GameObject* target = tweenTarget();
    return target ? target->GetComponent<UIWidget>() : nullptr;
}

// Must run before the first tint, or a tinted colour would be remembered as the normal one. It
// captures once, so changing the target later does not read the new widget's look. A normal sprite
// name that is already set is kept.
void UIButton::CaptureDefaults() {
    if (_captured) return;
    if (UIWidget* w = TargetWidget()) _defaultColor = w->color();
    if (auto* sprite = dynamic_cast<UISprite*>(TargetWidget()); sprite && _normalSprite.empty())
        _normalSprite = sprite->spriteName();
    _captured = true;
}

Engine::Color UIButton::defaultColor() {
    CaptureDefaults();
    return _defaultColor;
}

void UIButton::SetDefaultColor(Engine::Color color) {
    // Capturing first keeps a later capture from overwriting the colour given here.
    CaptureDefaults();
    _defaultColor = color;
    Apply();
}

void UIButton::SetIsEnabled(bool enabled) {
    // Set before SetState, which would otherwise still see the old flag and turn Normal back into
    // Disabled.
    _isEnabled = enabled;
    SetState(enabled ? (_hovered ? ButtonState::Hover : ButtonState::Normal) : ButtonState::Disabled);
}

void UIButton::SetState(ButtonState state) {
    CaptureDefaults();
    if (!_isEnabled) state = ButtonState::Disabled;
    _state = state;
    Apply();
}

void UIButton::Apply() {
    UIWidget* w = TargetWidget();
    if (!w) return;
    // A tint keeps the widget's own transparency: a faint button stays faint when pressed.
    const auto tint = [this](Engine::Color c) { return Engine::Color(c.r, c.g, c.b, c.a * _defaultColor.a); };
    switch (_state) {
        case ButtonState::Normal:
            // The default colour is used unchanged, as it already holds its own alpha. In the
            // other states the alphas multiply: a default of 0.5 with a hover alpha of 1 gives
            // 0.5.
            w->SetColor(_defaultColor);
            break;
        case ButtonState::Hover:
            w->SetColor(tint(_hover));
            break;
        case ButtonState::Pressed:
            w->SetColor(tint(_pressed));
            break;
        case ButtonState::Disabled:
            w->SetColor(tint(_disabledColor));
            break;
    }
    if (auto* sprite = dynamic_cast<UISprite*>(w)) {
        // States without a sprite of their own show the normal one; if that is empty too, the
        // widget keeps its current sprite.
        const std::string* name = &_normalSprite;
        if (_state == ButtonState::Hover && !_hoverSprite.empty()) name = &_hoverSprite;
        if (_state == ButtonState::Pressed && !_pressedSprite.empty()) name = &_pressedSprite;
        if (_state == ButtonState::Disabled && !_disabledSprite.empty()) name = &_disabledSprite;
        if (!name->empty()) sprite->SetSpriteName(*name);
    }
}

void UIButton::OnPointerPress(bool pressed) {
    if (!_isEnabled) return;
    SetState(pressed ? ButtonState::Pressed : (_hovered ? ButtonState::Hover : ButtonState::Normal));
}

void UIButton::OnPointerClick() {
    // A click the button receives while its own delegates are running is ignored, which stops it
    // from triggering itself endlessly.
    if (!_isEnabled || Current() == this) return;
    // Kept and restored because a delegate may click another button, which becomes current for
    // that time.
    UIButton* previous = Current();
    Current() = this;
    EventDelegate::Execute(onClick);
    Current() = previous;
}

void UIButton::OnPointerHover(bool hovered) {
    // Recorded even while pressed or disabled: a pointer that leaves during a press does not
    // change the look, but the release then goes to Normal.
    _hovered = hovered;
    if (_isEnabled && _state != ButtonState::Pressed)
        SetState(hovered ? ButtonState::Hover : ButtonState::Normal);
}

void UIButton::OnPointerDragEnd() {
    if (_isEnabled) SetState(_hovered ? ButtonState::Hover : ButtonState::Normal);
}

void UIButton::Start() {
    CaptureDefaults();
    if (!_isEnabled) SetState(ButtonState::Disabled);
}

void UIButton::OnDisable() {
    // Without a capture, _defaultColor is still plain white and applying it would overwrite the
    // widget's colour. A disabled button keeps its disabled look.
    if (_captured && _isEnabled) {
        _state = ButtonState::Normal;
        Apply();
    }
    _hovered = false;
}

}  // namespace Widgets

ENGINE_REGISTER_COMPONENT(Widgets::UIButton)
