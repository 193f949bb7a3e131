#pragma once

#include <memory>

namespace Engine {

// Shared by an object or component and every Ref to it; cleared when the deferred destroy has run,
// so a Ref can tell that its target is gone without touching freed memory.
struct LifeToken {
    bool alive = true;
};

using LifeTokenPtr = std::shared_ptr<LifeToken>;

}  // namespace Engine
