#pragma once

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "widgets/UIDragDropItem.h"

namespace Pawmark::Interface {

// A care-page button that can be picked up and dragged: its highlight shows while it is pressed, and
// wherever it is dropped the dragged copy goes away with no other effect.
class MainTabDragDropItem : public Widgets::UIDragDropItem {
public:
    enum class ButtonType : int32_t { REST = 0, PLAY = 1, SNACK = 2 };

    void OnPressItem();
    void OnReleaseItem();
    void OnPointerPress(bool pressed) override;

    ButtonType buttonType() const { return _type; }

    static void RegisterMembers(Engine::TypeInfo<MainTabDragDropItem>& info);

protected:
    void OnDragDropStart() override;
    void OnDragDropRelease(Engine::GameObject* surface) override;

private:
    ButtonType _type = ButtonType::REST;
    Engine::Ref<Engine::GameObject> _selectedCellObject;
    Engine::Ref<Engine::GameObject> _clone;
};

}  // namespace Pawmark::Interface
