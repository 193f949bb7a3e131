/*
 * Pads the last row of the partner grid and passes a picked serial on to the popup, which it
 * reaches by object name and by registered field and method names instead of its class.
 */
#include "game/interface/list/CrossBreedingCatListDelegate.h"

#include <memory>

#include "engine/base/JsonValue.h"
#include "engine/core/GameObject.h"
#include "game/interface/list/CatCellRecord.h"
#include "widgets/UIReuseGrid.h"

namespace Pawmark::Interface {

void CrossBreedingCatListDelegate::AddTrailingRecords() {
    Widgets::UIReuseGrid* grid = _grid.Get();
    if (!grid) return;
    const size_t columns = static_cast<size_t>(grid->columnCount());
    // With 7 entries in 3 columns, partial is 1 and two blanks follow; 6 entries, or none, add
    // nothing.
    const size_t partial = _list.size() % columns;
    if (partial == 0) return;
    for (size_t i = partial; i < columns; ++i) grid->AddItem(std::make_shared<CatCellRecord>(0));
}

void CrossBreedingCatListDelegate::SelectItem(int32_t serial) {
    CatListDelegate::SelectItem(serial);
    RefreshList();
    Engine::GameObject* popup = Engine::GameObject::Find(kPopupObjectName);
    if (!popup) return;
    for (Engine::Component* component : popup->components()) {
        // The first component that accepts the field is taken as the popup; the serial has to be
        // set before UpdateMyCatInfo runs.
        if (component->SetField("_myCatSerial", Engine::JsonValue(int64_t{serial}))) {
            component->Invoke("UpdateMyCatInfo");
            return;
        }
    }
}

void CrossBreedingCatListDelegate::RegisterMembers(Engine::TypeInfo<CrossBreedingCatListDelegate>& info) {
    info.Inherit<CatListDelegate>();
    info.Method("SelectItem", &CrossBreedingCatListDelegate::SelectItem);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::CrossBreedingCatListDelegate)
