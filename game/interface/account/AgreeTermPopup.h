#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/interface/account/UICheckBox.h"
#include "widgets/UIScrollView.h"
#include "widgets/UISprite.h"

namespace Pawmark::Interface {

// The terms popup. The player opens both documents, ticks both boxes (a box answers only once its
// document has been opened) and presses the upper confirm button, scrolls the terms list to its end
// and presses the lower one; then the agreement is stored and the popup closes. It has no close
// button of its own.
class AgreeTermPopup : public Engine::Component {
public:
    // How far (widget units) the terms list must be scrolled before the lower button answers.
    static constexpr float kListEndPosition = 210.0f;

    void ServiceClickCallback();
    void PrivacyClickCallback();
    void ServiceCheckBoxClickCallback();
    void PrivacyCheckBoxClickCallback();
    void TopDisableButtonClickCallback();
    void BottomDisableButtonClickCallback();

    bool CheckedList() const { return _checkedList; }
    bool ClickedTopButton() const { return _clickedTopButton; }
    bool ClickedBottomButton() const { return _clickedBottomButton; }

    static void RegisterMembers(Engine::TypeInfo<AgreeTermPopup>& info);

protected:
    void Awake() override;
    void Update() override;

private:
    void CloseWhenAgreed();

    Engine::Ref<Widgets::UISprite> _normalTopButtonUS;
    Engine::Ref<Widgets::UISprite> _normalBottomButtonUS;
    Engine::Ref<UICheckBox> _sericeUCB;
    Engine::Ref<UICheckBox> _privacyUCB;
    Engine::Ref<Widgets::UIScrollView> _scrollView;
    bool _checkedList = false;
    bool _clickedService = false;
    bool _clickedPrivacy = false;
    bool _clickedTopButton = false;
    bool _clickedBottomButton = false;
};

}  // namespace Pawmark::Interface
