#include "engine/render/ScreenCover.h"

#include <algorithm>
#include <vector>

namespace Engine {

ScreenCover::Box ScreenCover::UncoveredBounds(Box area, std::span<const Box> covers) {
    if (area.empty()) return {};
    // Only covers that reach into the area matter, clipped to it.
    std::vector<Box> inside;
    for (const Box& c : covers) {
        Box b{std::max(c.x0, area.x0), std::max(c.y0, area.y0), std::min(c.x1, area.x1),
              std::min(c.y1, area.y1)};
        if (!b.empty()) inside.push_back(b);
    }
    if (inside.empty()) return area;
    // The covers' edges cut the area into cells that are each wholly covered or wholly not.
    std::vector<int> xs{area.x0, area.x1}, ys{area.y0, area.y1};
    for (const Box& b : inside) {
        xs.insert(xs.end(), {b.x0, b.x1});
        ys.insert(ys.end(), {b.y0, b.y1});
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    const size_t columns = xs.size() - 1, rows = ys.size() - 1;
    std::vector<char> covered(columns * rows, 0);
    const auto indexOf = [](const std::vector<int>& edges, int v) {
        return static_cast<size_t>(std::lower_bound(edges.begin(), edges.end(), v) - edges.begin());
    };
    for (const Box& b : inside) {
        const size_t c0 = indexOf(xs, b.x0), c1 = indexOf(xs, b.x1);
        const size_t r0 = indexOf(ys, b.y0), r1 = indexOf(ys, b.y1);
        for (size_t r = r0; r < r1; ++r)
            std::fill(covered.begin() + static_cast<std::ptrdiff_t>(r * columns + c0),
                      covered.begin() + static_cast<std::ptrdiff_t>(r * columns + c1), 1);
    }
    Box out{area.x1, area.y1, area.x0, area.y0};
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < columns; ++c) {
            if (covered[r * columns + c]) continue;
            out.x0 = std::min(out.x0, xs[c]);
            out.x1 = std::max(out.x1, xs[c + 1]);
            out.y0 = std::min(out.y0, ys[r]);
            out.y1 = std::max(out.y1, ys[r + 1]);
        }
    return out.empty() ? Box{} : out;
}

}  // namespace Engine
