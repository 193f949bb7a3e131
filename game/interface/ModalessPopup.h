#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/common/ModalessType.h"

namespace Widgets {
class UILabel;
}

namespace Pawmark::Interface {

// A short message that closes itself after its template's display time. A BASIC message shows the
// text it is given; the QUIT notice keeps the text of its template.
class ModalessPopup : public Engine::Component {
public:
    void Init(Common::ModalessType type);
    void Init(Common::ModalessType type, const std::string& text);

    Common::ModalessType Type() const { return _type; }
    bool IsActive() const { return _active; }
    float DismissTime() const { return _dismissTime; }

    static void RegisterMembers(Engine::TypeInfo<ModalessPopup>& info);

protected:
    void Awake() override;
    void Update() override;

private:
    void Dismiss();

    float _dismissTime = 2.0f;
    Engine::Ref<Widgets::UILabel> _textUL;
    Common::ModalessType _type = Common::ModalessType::BASIC;
    bool _active = false;
    float _deltaTime = 0.0f;
};

}  // namespace Pawmark::Interface
