#pragma once

#include <cstdint>

#include "game/interface/list/CatListDelegate.h"

namespace Pawmark::Interface {

// The breeding popup's list of the player's cats to choose a partner from. After the entries it adds
// empty records until the grid's last row is full, so the row keeps its shape. Picking a cat tells the
// popup ("CrossBreedingPopup") which cat was chosen.
class CrossBreedingCatListDelegate : public CatListDelegate {
public:
    static constexpr const char* kPopupObjectName = "CrossBreedingPopup";

    void SelectItem(int32_t serial) override;

    static void RegisterMembers(Engine::TypeInfo<CrossBreedingCatListDelegate>& info);

protected:
    void AddTrailingRecords() override;
};

}  // namespace Pawmark::Interface
