/*
 * A text field that edits a value, mirrors it in a label and reports changes and submits. While
 * selected, Update feeds typed text through Insert, which filters it with Validate; edits then
 * meet in ChangeTo, which applies the limit, refreshes the label and runs onChange. Selection is
 * shared with UICamera and switches the platform's text input. Handlers can ask current() which
 * field is calling them.
 */
#include "widgets/UIInput.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/TypeInfo.h"
#include "widgets/UICamera.h"
#include "widgets/UILabel.h"
#include "widgets/Utf8.h"

namespace Widgets {

namespace {
// One slot shared by all fields, returned by reference so that Run can write it. It is null while
// no field's delegates are running.
UIInput*& Current() {
    static UIInput* current = nullptr;
    return current;
}

// Runs a delegate list with `input` as the current input.
void Run(UIInput* input, const std::vector<EventDelegate>& list, const std::string& text) {
    // Handlers may change or submit another field, which nests Run calls. Restoring the previous
    // field keeps current() right for the remaining outer handlers.
    UIInput* previous = Current();
    Current() = input;
    EventDelegate::Execute(list, Engine::MethodArg(text));
    Current() = previous;
}

bool IsAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
}  // namespace

void UIInput::RegisterMembers(Engine::TypeInfo<UIInput>& t) {
    t.Field("value", &UIInput::_value);
    t.Field("label", &UIInput::_label);
    t.Field("defaultText", &UIInput::_defaultText);
    t.Field("characterLimit", &UIInput::_characterLimit);
    t.Field("inputType", &UIInput::_inputType);
    t.Field("validation", &UIInput::_validation);
    t.Field("onSubmit", &UIInput::onSubmit);
    t.Field("onChange", &UIInput::onChange);
    t.Method("Submit", &UIInput::Submit);
}

UIInput* UIInput::current() {
    return Current();
}

// Returns the character to append, possibly changed, or 0 to reject it. `soFar` is the text before
// it, so a minus passes only at the start and a Float takes one point: "-1.5" is accepted, while
// the second point of "1.5." is dropped.
char32_t UIInput::Validate(InputValidation validation, const std::string& soFar, char32_t c) {
    if (c < 0x20 || c == 0x7F) return 0;  // control characters never enter a field
    switch (validation) {
        case InputValidation::None:
            return c;
        case InputValidation::Integer:
            if (IsDigit(c)) return c;
            if (c == U'-' && soFar.empty()) return c;
            return 0;
        case InputValidation::Float:
            if (IsDigit(c)) return c;
            if (c == U'-' && soFar.empty()) return c;
            if (c == U'.' && soFar.find('.') == std::string::npos) return c;
            return 0;
        case InputValidation::Alphanumeric:
            return (IsAsciiLetter(c) || IsDigit(c)) ? c : 0;
        case InputValidation::Username:
            if (c >= U'A' && c <= U'Z') return c - U'A' + U'a';
            return (IsAsciiLetter(c) || IsDigit(c)) ? c : 0;
        case InputValidation::Name:
            // Code points from 0x80 up are let through without a check, so that names with accents
            // or in other scripts can be typed.
            return (IsAsciiLetter(c) || c == U' ' || c == U'\'' || c >= 0x80) ? c : 0;
    }
    return c;
}

void UIInput::ChangeTo(std::string text) {
    // The limit counts characters rather than bytes, and the cut never runs Validate, so text set
    // from code is limited in length only.
    if (_characterLimit > 0 && Utf8::Length(text) > static_cast<size_t>(_characterLimit))
        text = Utf8::Left(text, static_cast<size_t>(_characterLimit));
    // Unchanged text ends here, so a handler that sets the same value again does not run onChange
    // in a loop.
    if (text == _value) return;
    _value = std::move(text);
    UpdateLabel();
    Run(this, onChange, _value);
}

void UIInput::SetValue(std::string text) {
    ChangeTo(std::move(text));
}

// Collects the whole input before calling ChangeTo, so pasted text causes at most one onChange.
// Rejected characters do not use up the limit: an Integer field holding "1" with a limit of 3
// turns a typed "2a34" into "123".
void UIInput::Insert(std::string_view typed) {
    std::string next = _value;
    size_t length = Utf8::Length(next);
    for (char32_t c : Utf8::Decode(typed)) {
        if (_characterLimit > 0 && length >= static_cast<size_t>(_characterLimit)) break;
        const char32_t accepted = Validate(_validation, next, c);
        if (!accepted) continue;
        Utf8::Append(next, accepted);
        ++length;
    }
    ChangeTo(std::move(next));
}

void UIInput::Backspace() {
    if (!_value.empty()) ChangeTo(Utf8::DropLast(_value));
}

void UIInput::Submit() {
    Run(this, onSubmit, _value);
}

void UIInput::SetLabel(UILabel* label) {
    _label = label;
    UpdateLabel();
}

void UIInput::SetDefaultText(std::string text) {
    _defaultText = std::move(text);
    UpdateLabel();
}

void UIInput::SetInputType(InputType type) {
    _inputType = type;
    UpdateLabel();
}

bool UIInput::isSelected() const {
    return _selected;
}

// Clears the camera's selection only if it is still this object, so letting go of one field does
// not deselect another that has taken over.
void UIInput::SetSelected(bool selected) {
    if (selected == _selected) return;
    if (selected)
        UICamera::SetSelectedObject(gameObject());
    else if (UICamera::selectedObject() == gameObject())
        UICamera::SetSelectedObject(nullptr);
    // If the camera has already reported the change through OnPointerSelect, this repeats the same
    // state and only refreshes the label.
    ApplySelection(selected);
}

void UIInput::OnPointerSelect(bool selected) {
    ApplySelection(selected);
}

void UIInput::ApplySelection(bool selected) {
    // Compared before _selected is updated, so the platform is told only about real changes.
    if (selected != _selected) Engine::Application::platform().SetTextInputActive(selected);
    _selected = selected;
    UpdateLabel();
}

void UIInput::OnDisable() {
    // A hidden field cannot keep the keyboard.
    if (_selected) SetSelected(false);
}

void UIInput::UpdateLabel() {
    UILabel* label = _label.Get();
    if (!label) return;
    // The default text shows only in an empty field that is not selected; selecting it blanks the
    // label for typing.
    if (_value.empty() && !_selected) {
        label->SetText(_defaultText);
    } else if (_inputType == InputType::Password) {
        // One star per character, not per byte: "é1" takes three bytes in UTF-8 but shows two
        // stars.
        label->SetText(std::string(Utf8::Length(_value), '*'));
    } else {
        label->SetText(_value);
    }
}

void UIInput::Start() {
    if (!_label) _label = GetComponentInChildren<UILabel>();
    // Trims the starting value directly instead of through ChangeTo, so onChange does not run for
    // it.
    if (_characterLimit > 0 && Utf8::Length(_value) > static_cast<size_t>(_characterLimit))
        _value = Utf8::Left(_value, static_cast<size_t>(_characterLimit));
    UpdateLabel();
}

void UIInput::Update() {
    if (!_selected) return;
    const std::string& typed = Engine::Input::inputString();
    // Typed text goes in before the keys are looked at, so characters arriving in the same frame
    // as Return are part of what is submitted.
    if (!typed.empty()) Insert(typed);
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Backspace)) Backspace();
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Return)) {
        Submit();
        // A submitted field lets go of the keyboard, as a phone's done key does.
        SetSelected(false);
    }
}

}  // namespace Widgets

ENGINE_REGISTER_COMPONENT(Widgets::UIInput)
