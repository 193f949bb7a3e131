#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace Widgets {
class UILabel;
class UISprite;
}  // namespace Widgets

namespace Pawmark::Interface {

// One choice of a sort drop-down: a plain label, or the highlighted sprite and label when it is the
// current choice.
class DropDownItem : public Engine::Component {
public:
    void SetSelected(bool selected);
    int32_t dropdownIndex() const { return _dropdownIndex; }

    static void RegisterMembers(Engine::TypeInfo<DropDownItem>& info);

private:
    int32_t _dropdownIndex = 0;
    Engine::Ref<Widgets::UISprite> _selectUS;
    Engine::Ref<Widgets::UILabel> _selectUL;
    Engine::Ref<Widgets::UILabel> _normalUL;
};

}  // namespace Pawmark::Interface
