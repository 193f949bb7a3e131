#pragma once

#include <cstdint>
#include <functional>

#include "game/interface/list/CatListDelegate.h"

namespace Pawmark::Interface {

// The care drawer's list of the player's own cats. Picking a cat makes it the main cat: the care page
// listens through onSelectCat, and the drawer ("WindowPanel") closes.
class CareCatListDelegate : public CatListDelegate {
public:
    static constexpr const char* kDrawerObjectName = "WindowPanel";

    std::function<void(int32_t serial)> onSelectCat;

    void SelectItem(int32_t serial) override;

    static void RegisterMembers(Engine::TypeInfo<CareCatListDelegate>& info);
};

}  // namespace Pawmark::Interface
