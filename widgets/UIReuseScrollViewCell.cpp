#include "widgets/UIReuseScrollViewCell.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "widgets/UIReuseGrid.h"

namespace Widgets {

void UIReuseScrollViewCell::InitData(int) {}

void UIReuseScrollViewCell::UpdateData(int, const std::shared_ptr<IReuseCellData>&) {}

UIReuseGrid* UIReuseScrollViewCell::grid() const {
    Engine::GameObject* parent = gameObject()->parent();
    return parent ? parent->GetComponent<UIReuseGrid>() : nullptr;
}

}  // namespace Widgets

ENGINE_REGISTER_COMPONENT(Widgets::UIReuseScrollViewCell)
