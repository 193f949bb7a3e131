#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"
#include "engine/render/OverlayBatch.h"

namespace Widgets {

// Gathers the interface's triangles into as few overlay batches as drawing order allows: a
// widget joins the latest batch of the same texture, blend and clip when nothing drawn after that
// batch overlaps it (on screen), so a list of cards alternating sprite and text costs two batches,
// not one per widget.
class UIBatcher {
public:
    // What a batch shares.
    struct Key {
        std::shared_ptr<Engine::Texture> texture;
        bool alphaOnly = false;
        Engine::BlendMode blend = Engine::BlendMode::Alpha;
        bool clipped = false;
        Engine::Rect clipRect;
        Engine::Vector2 clipSoftness;
        bool operator==(const Key& o) const;
    };

    // Appends to `out` from its current end.
    explicit UIBatcher(std::vector<Engine::OverlayBatch>& out);

    // Triangles of one widget (indices into `vertices`) with their screen bounds and, when it has
    // one, the screen rectangle where its pixels are fully opaque (OverlayBatch::opaqueRects).
    void Add(const Key& key, const std::vector<Engine::OverlayVertex>& vertices,
             const std::vector<uint32_t>& indices, Engine::Rect bounds, Engine::Rect opaque = {});

    // How far back a widget may look for a batch to join.
    static constexpr size_t kLookBack = 16;

private:
    struct Open {
        size_t batch;  // index in _out
        Key key;
        std::vector<Engine::Rect> bounds;  // of every widget in it
    };
    static bool Overlaps(const Open& open, Engine::Rect bounds);

    std::vector<Engine::OverlayBatch>& _out;
    std::vector<Open> _open;
};

}  // namespace Widgets
