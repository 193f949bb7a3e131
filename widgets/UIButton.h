#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "widgets/EventDelegate.h"
#include "widgets/UIEventHandler.h"

namespace Widgets {

class UIWidget;

enum class ButtonState { Normal, Hover, Pressed, Disabled };

// A clickable widget: runs its onClick delegates when clicked while enabled, and shows its state
// by tinting the widget of its tween target (its own object by default) and, when sprite names
// are set, by swapping the sprite of that target.
class UIButton : public Engine::Component, public UIEventHandler {
public:
    static void RegisterMembers(Engine::TypeInfo<UIButton>& t);

    // The button whose delegates are running (null otherwise).
    static UIButton* current();

    std::vector<EventDelegate> onClick;

    bool isEnabled() const { return _isEnabled; }
    void SetIsEnabled(bool enabled);
    ButtonState state() const { return _state; }
    void SetState(ButtonState state);

    Engine::GameObject* tweenTarget() const;
    void SetTweenTarget(Engine::GameObject* target) { _tweenTarget = target; }
    Engine::Color defaultColor();
    void SetDefaultColor(Engine::Color color);
    Engine::Color hoverColor() const { return _hover; }
    Engine::Color pressedColor() const { return _pressed; }
    Engine::Color disabledColor() const { return _disabledColor; }

    void OnPointerPress(bool pressed) override;
    void OnPointerClick() override;
    void OnPointerHover(bool hovered) override;
    void OnPointerDragEnd() override;

protected:
    void Start() override;
    void OnDisable() override;

private:
    UIWidget* TargetWidget() const;
    void CaptureDefaults();
    void Apply();

    bool _isEnabled = true;
    Engine::Ref<Engine::GameObject> _tweenTarget;
    Engine::Color _hover{225.0f / 255.0f, 200.0f / 255.0f, 150.0f / 255.0f, 1.0f};
    Engine::Color _pressed{183.0f / 255.0f, 163.0f / 255.0f, 123.0f / 255.0f, 1.0f};
    Engine::Color _disabledColor{0.5f, 0.5f, 0.5f, 1.0f};
    std::string _normalSprite;
    std::string _hoverSprite;
    std::string _pressedSprite;
    std::string _disabledSprite;

    ButtonState _state = ButtonState::Normal;
    bool _captured = false;
    Engine::Color _defaultColor = Engine::Color::white();
    bool _hovered = false;
};

}  // namespace Widgets
