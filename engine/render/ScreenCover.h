#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace Engine {

// What of a screen area is left showing by opaque rectangles drawn over it later: the backend
// spares the rasteriser the pixels that an opaque interface panel will cover anyway.
class ScreenCover {
public:
    // A rectangle of whole pixels, [x0, x1) x [y0, y1); empty when x1 <= x0 or y1 <= y0.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        bool operator==(const Box&) const = default;
    };

    // The bounding box of the pixels of `area` that no box of `covers` contains; empty when the
    // covers together hide all of it.
    static Box UncoveredBounds(Box area, std::span<const Box> covers);

    // Those pixels as disjoint boxes (runs of showing columns, merged up while equal); their
    // bounding box alone when that takes more than `most` boxes or when they fill more than half of
    // it (drawing once is then cheaper than drawing per box). Empty when nothing shows.
    static std::vector<Box> UncoveredBoxes(Box area, std::span<const Box> covers, size_t most);
};

}  // namespace Engine
