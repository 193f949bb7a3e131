/*
 * Works out which pixels of an area stay visible under a set of covering rectangles. BuildGrid
 * clips the covers to the area, cuts it along their edges and marks the covered cells, so the cost
 * depends on the number of covers and not on the number of pixels. UncoveredBounds takes the
 * extent of the showing cells; UncoveredBoxes joins them into disjoint boxes and falls back to
 * those bounds when the boxes would not pay off.
 */
#include "engine/render/ScreenCover.h"

#include <algorithm>

namespace Engine {

namespace {

using Box = ScreenCover::Box;

// The covers' edges cut the area into cells that are each wholly covered or wholly not.
struct Grid {
    // Sorted and free of duplicates once built; n edges make n - 1 columns or rows. An area from 0
    // to 10 with a cover from 0 to 4 gives xs = {0, 4, 10}, two columns.
    std::vector<int> xs, ys;
    std::vector<char> covered;  // row by row, bottom first
    size_t columns() const { return xs.size() - 1; }
    size_t rows() const { return ys.size() - 1; }
    bool Shows(size_t row, size_t column) const { return !covered[row * columns() + column]; }
};

// False when no cover reaches into the area (then every pixel shows).
bool BuildGrid(Box area, std::span<const Box> covers, Grid& grid) {
    std::vector<Box> inside;
    for (const Box& c : covers) {
        // Clipping keeps every edge within the area; a cover that lies outside comes out empty and
        // is dropped.
        Box b{std::max(c.x0, area.x0), std::max(c.y0, area.y0), std::min(c.x1, area.x1),
              std::min(c.y1, area.y1)};
        if (!b.empty()) inside.push_back(b);
    }
    if (inside.empty()) return false;
    grid.xs = {area.x0, area.x1};
    grid.ys = {area.y0, area.y1};
    for (const Box& b : inside) {
        grid.xs.insert(grid.xs.end(), {b.x0, b.x1});
        grid.ys.insert(grid.ys.end(), {b.y0, b.y1});
    }
    for (std::vector<int>* edges : {&grid.xs, &grid.ys}) {
        std::sort(edges->begin(), edges->end());
        edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
    }
    const size_t columns = grid.columns();
    grid.covered.assign(columns * grid.rows(), 0);
    // Finds the exact position, since every edge of the clipped boxes was put into the lists
    // above.
    const auto indexOf = [](const std::vector<int>& edges, int v) {
        return static_cast<size_t>(std::lower_bound(edges.begin(), edges.end(), v) - edges.begin());
    };
    for (const Box& b : inside) {
        const size_t c0 = indexOf(grid.xs, b.x0), c1 = indexOf(grid.xs, b.x1);
        const size_t r0 = indexOf(grid.ys, b.y0), r1 = indexOf(grid.ys, b.y1);
        for (size_t r = r0; r < r1; ++r)
            std::fill(grid.covered.begin() + static_cast<std::ptrdiff_t>(r * columns + c0),
                      grid.covered.begin() + static_cast<std::ptrdiff_t>(r * columns + c1), 1);
    }
    return true;
}

}  // namespace

ScreenCover::Box ScreenCover::UncoveredBounds(Box area, std::span<const Box> covers) {
    if (area.empty()) return {};
    Grid grid;
    if (!BuildGrid(area, covers, grid)) return area;
    // Starts inside out, so the first showing cell sets all four sides; if none shows, it stays
    // empty.
    Box out{area.x1, area.y1, area.x0, area.y0};
    for (size_t r = 0; r < grid.rows(); ++r)
        for (size_t c = 0; c < grid.columns(); ++c) {
            if (!grid.Shows(r, c)) continue;
            out.x0 = std::min(out.x0, grid.xs[c]);
            out.x1 = std::max(out.x1, grid.xs[c + 1]);
            out.y0 = std::min(out.y0, grid.ys[r]);
            out.y1 = std::max(out.y1, grid.ys[r + 1]);
        }
    // Every empty result becomes the same all-zero box.
    return out.empty() ? Box{} : out;
}

std::vector<ScreenCover::Box> ScreenCover::UncoveredBoxes(Box area, std::span<const Box> covers,
                                                          size_t most) {
    if (area.empty()) return {};
    Grid grid;
    if (!BuildGrid(area, covers, grid)) return {area};
    // Runs of showing cells in each grid row; a run equal to one in the row below extends that box.
    std::vector<Box> boxes, below, current;
    for (size_t r = 0; r < grid.rows(); ++r) {
        current.clear();
        for (size_t c = 0; c < grid.columns();) {
            if (!grid.Shows(r, c)) {
                ++c;
                continue;
            }
            // Extends the run to the first covered cell or the end of the row.
            size_t end = c;
            while (end < grid.columns() && grid.Shows(r, end)) ++end;
            current.push_back({grid.xs[c], grid.ys[r], grid.xs[end], grid.ys[r + 1]});
            c = end;
        }
        for (Box& run : current)
            for (Box& open : below)
                if (open.x0 == run.x0 && open.x1 == run.x1 && open.y1 == run.y0) {
                    run.y0 = open.y0;
                    // An emptied box can match no later run, as runs have a width above zero, and
                    // the loop below skips it.
                    open = {};  // taken over
                    break;
                }
        // What no run took over cannot grow any more, so it is finished.
        for (const Box& open : below)
            if (!open.empty()) boxes.push_back(open);
        below = current;
    }
    // The boxes that reach the top row have no row after them to close them.
    for (const Box& open : below) boxes.push_back(open);
    const Box bounds = UncoveredBounds(area, covers);
    if (boxes.size() > most) return {bounds};
    int64_t shown = 0;
    for (const Box& b : boxes) shown += int64_t{b.x1 - b.x0} * (b.y1 - b.y0);
    // For a 10 x 10 area, an 8 x 8 cover in the middle leaves 36 pixels: 72 is not above 100, so
    // four boxes are returned. A 6 x 6 cover leaves 64: 128 is above 100, so the bounds are
    // returned. The products are 64-bit so that large areas do not overflow.
    if (shown * 2 > int64_t{bounds.x1 - bounds.x0} * (bounds.y1 - bounds.y0)) return {bounds};
    return boxes;
}

}  // namespace Engine
