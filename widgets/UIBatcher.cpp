/*
 * Merges widget triangles into shared batches without changing what covers what. Add walks back
 * through the recent batches, joins one with an equal key or opens a new one, then appends the
 * geometry and remembers the widget's bounds for later overlap tests. Widgets must be added in
 * drawing order, back to front.
 */
#include "widgets/UIBatcher.h"

#include <algorithm>

namespace Widgets {

bool UIBatcher::Key::operator==(const Key& o) const {
    if (texture != o.texture || alphaOnly != o.alphaOnly || blend != o.blend || clipped != o.clipped)
        return false;
    // Clip settings count only when clipping is on, so leftover rectangles on unclipped keys do
    // not split batches.
    return !clipped || (clipRect == o.clipRect && clipSoftness.x == o.clipSoftness.x &&
                        clipSoftness.y == o.clipSoftness.y);
}

UIBatcher::UIBatcher(std::vector<Engine::OverlayBatch>& out) : _out(out) {}

bool UIBatcher::Overlaps(const Open& open, Engine::Rect bounds) {
    return std::any_of(open.bounds.begin(), open.bounds.end(), [&](const Engine::Rect& r) {
        // Strict comparisons: rectangles that merely touch, such as x 0 to 10 and x 10 to 20, do
        // not overlap.
        return r.xMin() < bounds.xMax() && bounds.xMin() < r.xMax() && r.yMin() < bounds.yMax() &&
               bounds.yMin() < r.yMax();
    });
}

void UIBatcher::Add(const Key& key, const std::vector<Engine::OverlayVertex>& vertices,
                    const std::vector<uint32_t>& indices, Engine::Rect bounds, Engine::Rect opaque) {
    if (vertices.empty() || indices.empty()) return;
    Open* target = nullptr;
    const size_t stop = _open.size() > kLookBack ? _open.size() - kLookBack : 0;
    // Goes from newest to oldest; with 20 batches, stop is 4 and batches 19 to 4 are tried. The
    // key is tested before the overlap, because a widget may join a batch it overlaps: its
    // triangles are appended and so drawn later.
    for (size_t i = _open.size(); i-- > stop;) {
        if (_open[i].key == key) {
            target = &_open[i];
            break;
        }
        // Joining an earlier batch would draw this widget below one that covers it.
        if (Overlaps(_open[i], bounds)) break;
    }
    if (!target) {
        Engine::OverlayBatch batch;
        batch.texture = key.texture;
        batch.alphaOnly = key.alphaOnly;
        batch.blend = key.blend;
        batch.clipped = key.clipped;
        batch.clipRect = key.clipRect;
        batch.clipSoftness = key.clipSoftness;
        _out.push_back(std::move(batch));
        // Stores an index, not a pointer, because _out may move its elements as it grows.
        _open.push_back(Open{_out.size() - 1, key, {}});
        target = &_open.back();
    }
    Engine::OverlayBatch& batch = _out[target->batch];
    const auto base = static_cast<uint32_t>(batch.vertices.size());
    batch.vertices.insert(batch.vertices.end(), vertices.begin(), vertices.end());
    batch.indices32.reserve(batch.indices32.size() + indices.size());
    // Indices are shifted past the vertices already there: after 8 vertices, index 2 becomes 10.
    for (uint32_t i : indices) batch.indices32.push_back(base + i);
    // Rectangles are kept one by one, so gaps between a batch's widgets do not count as covered.
    target->bounds.push_back(bounds);
    if (opaque.width > 0.0f && opaque.height > 0.0f) batch.opaqueRects.push_back(opaque);
}

}  // namespace Widgets
