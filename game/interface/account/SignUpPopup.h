#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "widgets/UILabel.h"

namespace Pawmark::Interface {

// The sign-up: a user id, taken when its field is submitted, checked for its letters and length and
// for prohibited words before the account creation is sent. The popup stays open until the creation
// is confirmed (which closes it) or refused (which shows the taken-id text).
class SignUpPopup : public Engine::Component {
public:
    void OkClickCallback();
    void CloseClickCallback();
    void CheckDuplicatedClickCallback() {}
    void OnIDTextSubmit(const std::string& text) { _filterID = text; }
    void OnIDTextChange(const std::string&) {}

    // The error text in place of the hint: a malformed id, an id already taken, a prohibited word.
    void UpdateFailCheck();
    void UpdateAlreadyExistsID();
    void UpdateForbiddenWord();

    // Only ASCII letters and digits, USER_ID_MIN_LENGTH to USER_ID_MAX_LENGTH of them.
    static bool IsWellFormedUserId(std::string_view userId);

    const std::string& FilterID() const { return _filterID; }

    static void RegisterMembers(Engine::TypeInfo<SignUpPopup>& info);

private:
    void ShowError(int32_t languageKey);

    Engine::Ref<Widgets::UILabel> _infoUL;
    Engine::Ref<Widgets::UILabel> _successUL;
    Engine::Ref<Widgets::UILabel> _failUL;
    std::string _filterID;
};

}  // namespace Pawmark::Interface
