#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace Pawmark::Interface {

// The open list of a sort drop-down: its DropDownItem children, of which the current sort is marked.
class UIDropDownGroup : public Engine::Component {
public:
    void UpdateGroup(int32_t selectedIndex);
    bool shown() const;
    void SetShown(bool shown);

    static void RegisterMembers(Engine::TypeInfo<UIDropDownGroup>& info);
};

}  // namespace Pawmark::Interface
