#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "widgets/EventDelegate.h"
#include "widgets/UIEventHandler.h"

namespace Widgets {

class UILabel;

enum class InputType { Standard, Password };
// Which typed characters an input field accepts.
enum class InputValidation { None, Integer, Float, Alphanumeric, Username, Name };

// A text entry field. Pressing it selects it; while selected it takes the text typed this frame
// (the platform's text input), Backspace removes the last character and Return submits. Every
// change of the value runs onChange with the new text, a submit runs onSubmit with the text. The
// label shows the value, the default text while empty and not selected, or stars for a password.
class UIInput : public Engine::Component, public UIEventHandler {
public:
    static void RegisterMembers(Engine::TypeInfo<UIInput>& t);

    // The input whose delegates are running (null otherwise).
    static UIInput* current();

    std::vector<EventDelegate> onSubmit;
    std::vector<EventDelegate> onChange;

    const std::string& value() const { return _value; }
    // Replaces the text (cut to the character limit); onChange runs when it changed.
    void SetValue(std::string text);
    // Adds typed text at the end, dropping characters the validation refuses or that pass the limit.
    void Insert(std::string_view typed);
    // Removes the last character.
    void Backspace();
    // Runs onSubmit with the current text.
    void Submit();

    UILabel* label() const { return _label.Get(); }
    void SetLabel(UILabel* label);
    const std::string& defaultText() const { return _defaultText; }
    void SetDefaultText(std::string text);
    // 0: no limit. Counted in characters, not bytes.
    int characterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit) { _characterLimit = limit < 0 ? 0 : limit; }
    InputType inputType() const { return _inputType; }
    void SetInputType(InputType type);
    InputValidation validation() const { return _validation; }
    void SetValidation(InputValidation validation) { _validation = validation; }

    bool isSelected() const;
    void SetSelected(bool selected);

    void OnPointerSelect(bool selected) override;

    // The character that validation leaves of `c` after the text `soFar` (0 refuses it).
    static char32_t Validate(InputValidation validation, const std::string& soFar, char32_t c);

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void ChangeTo(std::string text);
    void UpdateLabel();
    // Turns the platform's text input on while this field is selected, off when it lets go.
    void ApplySelection(bool selected);

    std::string _value;
    Engine::Ref<UILabel> _label;
    std::string _defaultText;
    int _characterLimit = 0;
    InputType _inputType = InputType::Standard;
    InputValidation _validation = InputValidation::None;
    bool _selected = false;
};

}  // namespace Widgets
