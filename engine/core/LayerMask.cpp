/*
 * Translates between layer names, layer numbers and bit masks through one process-wide table of 32
 * names guarded by a mutex. Each lookup or rename locks for itself, so GetMask, which resolves its
 * names one by one, may see a rename that lands between two of them.
 */
#include "engine/core/LayerMask.h"

#include <array>
#include <mutex>

namespace Engine {

namespace {
struct Names {
    std::mutex mutex;
    std::array<std::string, LayerMask::kLayerCount> names{"Default", "TransparentFX", "Ignore Raycast",
                                                          "",        "Water",         "UI"};
};
Names& TheNames() {
    static Names* n = new Names();
    return *n;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so without this test an empty name would at first match
    // layer 3.
    if (name.empty()) return -1;
    Names& n = TheNames();
    std::lock_guard lock(n.mutex);
    for (int i = 0; i < kLayerCount; ++i)
        if (n.names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return "";
    Names& n = TheNames();
    std::lock_guard lock(n.mutex);
    return n.names[static_cast<size_t>(layer)];
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) return false;
    Names& n = TheNames();
    std::lock_guard lock(n.mutex);
    n.names[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        // Shifting an unsigned 1 lets layer 31 use the top bit. "Default" and "UI" together give 1
        // | 32 = 33.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

}  // namespace Engine
