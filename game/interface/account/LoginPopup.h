#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "widgets/UILabel.h"

namespace Pawmark::Interface {

// The manual login: a user id and a private key, each taken when its field is submitted (typing alone
// changes nothing). A refused login shows the failure text and keeps the popup open.
class LoginPopup : public Engine::Component {
public:
    void OkClickCallback();
    void CloseClickCallback();
    void OnIDTextSubmit(const std::string& text) { _filterID = text; }
    void OnKeyTextSubmit(const std::string& text) { _filterKey = text; }
    void OnIDTextChange(const std::string&) {}
    void OnKeyTextChange(const std::string&) {}
    // Hides the hint and shows the failure text.
    void UpdateFailLoginUI();

    const std::string& FilterID() const { return _filterID; }
    const std::string& FilterKey() const { return _filterKey; }

    static void RegisterMembers(Engine::TypeInfo<LoginPopup>& info);

private:
    Engine::Ref<Widgets::UILabel> _defaultTextUL;
    Engine::Ref<Widgets::UILabel> _failTextUL;
    std::string _filterID;
    std::string _filterKey;
};

}  // namespace Pawmark::Interface
