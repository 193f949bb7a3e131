#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/OverlayBatch.h"
#include "widgets/UIDrawItem.h"

namespace Engine {
class TextBackend;
class Texture;
class Texture2D;
}  // namespace Engine

namespace Widgets {

class UIAtlas;
class UIBatcher;
class UILabel;
class UIPanel;
class UIRoot;
class UISprite;
struct UISpriteData;
class UITexture;

// Draws the toolkit: every frame it turns UIDrawList::Collect() into overlay batches (the overlay
// source "Widgets"): atlas sprites (simple, sliced, tiled, filled), textures, and labels from the
// text backend's glyph atlas with their shadow or outline, each clipped by its panel with soft
// edges and faded by its panels' alpha. Widget corners reach screen pixels through their root (and
// its interface camera), so the picture lands where pointer events do.
class UIRenderer {
public:
    // Adds the overlay source and, when the text backend has fonts, installs its measures for
    // labels so that layout and drawing agree; registers the rendering library's loaders (atlas
    // PNGs). Installing again replaces the renderer.
    static void Install(std::shared_ptr<Engine::TextBackend> text);
    // Installs with the current text backend.
    static void Install();
    // Removes the source and puts the fixed-advance measures back.
    static void Uninstall();
    // The installed renderer, or null.
    static UIRenderer* installed();

    explicit UIRenderer(std::shared_ptr<Engine::TextBackend> text);
    ~UIRenderer();

    // Appends this frame's batches.
    void Build(std::vector<Engine::OverlayBatch>& out);
    // Batches made by the last Build.
    size_t lastBatchCount() const { return _lastBatchCount; }

    // The overlay source's name.
    static constexpr const char* kSourceName = "Widgets";

    // What a panel's widgets are clipped to on screen: the intersection of every clipping panel
    // from it up, with the innermost one's soft edge in pixels.
    struct Clip {
        bool clipped = false;
        Engine::Rect rect;
        Engine::Vector2 softness;
    };

private:
    struct RootMap;
    // Local widget space (design pixels) to screen pixels, affine, and the root's world mapping.
    struct Placement {
        const RootMap* root = nullptr;
        const Clip* clip = nullptr;
        Engine::Vector2 origin;
        Engine::Vector2 ex;
        Engine::Vector2 ey;
        Engine::Vector2 Map(Engine::Vector2 p) const { return origin + ex * p.x + ey * p.y; }
        bool axisAligned() const;
    };
    // World to screen pixels for one root this frame.
    struct RootMap {
        Engine::Vector2 origin;
        Engine::Vector2 jx, jy, jz;
        // Screen pixels per design unit of the root itself.
        float designPixel = 1.0f;
        Engine::Vector2 Map(Engine::Vector3 w) const { return origin + jx * w.x + jy * w.y + jz * w.z; }
    };
    const RootMap& MapFor(const UIRoot& root);
    const Clip& ClipFor(const UIPanel* panel);

    void DrawSprite(const UIDrawItem& item, const UISprite& sprite, const Placement& place,
                    UIBatcher& batcher);
    void DrawTexture(const UIDrawItem& item, const UITexture& texture, const Placement& place,
                     UIBatcher& batcher);
    void DrawLabel(const UIDrawItem& item, UILabel& label, const Placement& place, UIBatcher& batcher);

    // The screen rectangle where a sprite's pixels come out fully opaque (its opaque texels drawn at
    // full alpha, upright), for the backend to skip what lies under it; empty when there is none.
    Engine::Rect OpaqueScreenRect(const UIDrawItem& item, const UISprite& sprite,
                                  const Engine::Texture2D& texture, const Placement& place);
    // Whether every texel of the atlas rectangle (rows counted from the top) has full alpha.
    bool OpaqueTexels(const Engine::Texture2D& texture, int x, int y, int width, int height);
    // The texels left out on each side (left, right, top, bottom) of a sprite's opaque rectangle:
    // its middle grown into the borders while the next strip is opaque; first -1 when the middle
    // is not opaque.
    std::array<int, 4> OpaqueInsets(const Engine::Texture2D& texture, const UISpriteData& data, bool sliced);

    std::shared_ptr<Engine::Texture2D> AtlasTexture(const UIAtlas& atlas);
    std::shared_ptr<Engine::Texture> TextureFor(const UITexture& texture);
    std::shared_ptr<Engine::Texture> GlyphPage(int page);

    std::shared_ptr<Engine::TextBackend> _text;
    std::map<const UIRoot*, RootMap> _roots;
    std::map<const UIPanel*, Clip> _clips;
    std::map<std::string, std::shared_ptr<Engine::Texture2D>> _textures;  // by resource path; null: failed
    std::set<std::string> _reported;                                      // sprites already logged missing
    // Answers of OpaqueTexels by texture (asset id, never reused), version and rectangle.
    std::map<std::tuple<uint64_t, uint64_t, int, int, int, int>, bool> _opaqueTexels;
    // Answers of OpaqueInsets by texture, version, the sprite's rectangle and borders (0 when simple).
    std::map<std::tuple<uint64_t, uint64_t, int, int, int, int, std::array<int, 4>>, std::array<int, 4>>
        _opaqueInsets;
    struct PageTexture {
        std::shared_ptr<Engine::Texture2D> texture;
        uint32_t version = 0;
    };
    std::vector<PageTexture> _pages;
    size_t _lastBatchCount = 0;
};

}  // namespace Widgets
