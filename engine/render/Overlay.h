#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/OverlayBatch.h"

namespace Engine {

// The 2D layer drawn over every camera (the interface, the full-screen video). Each frame the
// backend asks every source, lowest order first (equal orders in the order they were added), to
// append its batches, and draws them in that sequence without merging any.
class Overlay {
public:
    using Source = std::function<void(std::vector<OverlayBatch>& out)>;

    // Adds a source, or replaces the one of the same name.
    static void AddSource(std::string name, Source source, int order = 0);
    static void RemoveSource(const std::string& name);
    static bool HasSource(const std::string& name);
    // Clears out and fills it from every source in order (the backend calls this).
    static void Collect(std::vector<OverlayBatch>& out);
};

}  // namespace Engine
