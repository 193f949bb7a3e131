/*
 * Turns the interface's draw list into textured triangles for the overlay. Install keeps one
 * shared renderer and registers a source that calls Build whenever the overlay gathers its
 * batches. Build finds the screen mapping of each item's root, the clip of its panel and the
 * placement of the widget, then the draw method for its type makes vertices and passes them to
 * UIBatcher under a key of texture and clip. Mappings and clips last for one Build; textures,
 * glyph pages and opacity results are kept between builds.
 */
#include "widgets/UIRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/text/TextBackend.h"
#include "widgets/FontTextMetrics.h"
#include "widgets/UIAtlas.h"
#include "widgets/UIBatcher.h"
#include "widgets/UIDrawList.h"
#include "widgets/UIGeometry.h"
#include "widgets/UILabel.h"
#include "widgets/UIPanel.h"
#include "widgets/UIRoot.h"
#include "widgets/UISprite.h"
#include "widgets/UITextGeometry.h"
#include "widgets/UITexture.h"

namespace Widgets {

namespace {

using Engine::Rect;
using Engine::Vector2;

// This slot holds the owning reference to the installed renderer; the overlay source has only a
// weak one.
std::shared_ptr<UIRenderer>& Installed() {
    static std::shared_ptr<UIRenderer> renderer;
    return renderer;
}

// The overlay draws the interface after the scene's cameras; a full-screen video can order itself above.
constexpr int kOverlayOrder = 100;

// Needs at least one vertex, as it reads the first without a check; the draw methods leave early
// when they have nothing to draw.
Rect Bounds(const std::vector<Engine::OverlayVertex>& vertices) {
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (const auto& v : vertices) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

Engine::Color32 ToColor32(Engine::Color c) {
    return Engine::Color32(c);
}

}  // namespace

void UIRenderer::Install(std::shared_ptr<Engine::TextBackend> text) {
    if (!text) text = Engine::TextBackend::Current();
    // Atlas pictures load as Texture2D through the rendering library's ".png" loader.
    Engine::RenderRegistration::RegisterAll();
    auto renderer = std::make_shared<UIRenderer>(text);
    // Releases a renderer installed earlier. A source still bound to that one can no longer lock
    // its weak pointer and adds nothing.
    Installed() = renderer;
    // Without fonts the labels keep (or go back to) the fixed-advance measures.
    UITextMetrics::SetCurrent(text->hasFonts() ? std::make_shared<FontTextMetrics>(text) : nullptr);
    Engine::Overlay::AddSource(
        kSourceName,
        [weak = std::weak_ptr<UIRenderer>(renderer)](std::vector<Engine::OverlayBatch>& out) {
            if (auto r = weak.lock()) r->Build(out);
        },
        kOverlayOrder);
}

void UIRenderer::Install() {
    Install(Engine::TextBackend::Current());
}

// The metrics are reset only when a renderer was installed, so a call without one leaves metrics
// set elsewhere alone. The test has to come before the slot is emptied.
void UIRenderer::Uninstall() {
    Engine::Overlay::RemoveSource(kSourceName);
    if (Installed()) UITextMetrics::SetCurrent(nullptr);
    Installed().reset();
}

UIRenderer* UIRenderer::installed() {
    return Installed().get();
}

UIRenderer::UIRenderer(std::shared_ptr<Engine::TextBackend> text)
    : _text(text ? std::move(text) : Engine::TextBackend::Current()) {}

UIRenderer::~UIRenderer() = default;

// True when local x points right and local y points up on screen, without rotation or mirroring
// beyond a small tolerance. Glyph snapping and the opaque rectangle both depend on this.
bool UIRenderer::Placement::axisAligned() const {
    return std::fabs(ex.y) < 1e-4f && std::fabs(ey.x) < 1e-4f && ex.x > 0.0f && ey.y > 0.0f;
}

// Describes the mapping as an origin plus the screen movement for one world unit along each axis,
// so that later points need only multiplications and additions instead of a call to WorldToScreen.
const UIRenderer::RootMap& UIRenderer::MapFor(const UIRoot& root) {
    auto found = _roots.find(&root);
    if (found != _roots.end()) return found->second;
    // Screen mapping is affine for the interface's orthographic view: four points give it.
    const Engine::Vector3 o = root.transform().position();
    RootMap map;
    map.origin = root.WorldToScreen(o);
    map.jx = root.WorldToScreen(o + Engine::Vector3(1, 0, 0)) - map.origin;
    map.jy = root.WorldToScreen(o + Engine::Vector3(0, 1, 0)) - map.origin;
    map.jz = root.WorldToScreen(o + Engine::Vector3(0, 0, 1)) - map.origin;
    // Moves the origin from the root's position back to world zero. If the root stands at x = 5,
    // appears at 110 and one unit is 2 pixels, the origin becomes 100, and mapping x = 5 gives 110
    // again.
    map.origin = map.origin - map.jx * o.x - map.jy * o.y - map.jz * o.z;
    // The length on screen of one unit of the root. The lower bound keeps it from being zero,
    // because DrawLabel divides by it.
    map.designPixel =
        std::max(1e-6f, (map.Map(root.transform().TransformPoint({0, 1, 0})) - map.Map(o)).magnitude());
    // Build holds this reference while further roots may be added, so the container must keep its
    // elements in place on insertion.
    return _roots.emplace(&root, map).first->second;
}

void UIRenderer::Build(std::vector<Engine::OverlayBatch>& out) {
    // Both caches are keyed by address and hold screen positions, so they must not outlive one
    // build: objects move, and an address can be used again.
    _roots.clear();
    _clips.clear();
    const size_t first = out.size();
    UIBatcher batcher(out);
    for (const UIDrawItem& item : UIDrawList::Collect()) {
        // An alpha of 0.002 is about half a step of an 8-bit channel (0.002 * 255 = 0.51), so what
        // is skipped here would hardly show.
        if (item.color.a <= 0.002f) continue;
        const UIRoot* root = UIRoot::FindFor(item.widget->gameObject());
        if (!root) continue;
        const RootMap& map = MapFor(*root);
        Placement place;
        place.root = &map;
        place.clip = &ClipFor(item.panel);
        const Rect local = item.widget->localRect();
        if (local.width > 0.0f && local.height > 0.0f) {
            // The corners the draw list already computed give the local axes on screen.
            const Vector2 bottomLeft = map.Map(item.corners[0]);
            // Each axis is the screen movement for one local unit. A widget 200 wide that covers
            // 400 pixels gets ex = (2, 0); with its left edge at local -100 and at screen 50, the
            // origin, where local zero falls, is 250.
            place.ex = (map.Map(item.corners[3]) - bottomLeft) / local.width;
            place.ey = (map.Map(item.corners[1]) - bottomLeft) / local.height;
            place.origin = bottomLeft - place.ex * local.x - place.ey * local.y;
        } else {
            // An empty rectangle would mean a division by zero above, so the axes come from
            // mapping the local origin and unit vectors instead.
            const Engine::Matrix4x4 m = item.widget->transform().localToWorldMatrix();
            place.origin = map.Map(m.MultiplyPoint3x4({0, 0, 0}));
            place.ex = map.Map(m.MultiplyPoint3x4({1, 0, 0})) - place.origin;
            place.ey = map.Map(m.MultiplyPoint3x4({0, 1, 0})) - place.origin;
        }
        if (const auto* sprite = dynamic_cast<const UISprite*>(item.widget)) {
            DrawSprite(item, *sprite, place, batcher);
        } else if (const auto* texture = dynamic_cast<const UITexture*>(item.widget)) {
            DrawTexture(item, *texture, place, batcher);
        } else if (const auto* label = dynamic_cast<const UILabel*>(item.widget)) {
            // A label lays itself out lazily; drawing asks for its current lines.
            DrawLabel(item, const_cast<UILabel&>(*label), place, batcher);
        }
    }
    // The list may already hold batches of other sources, so only what this build added is
    // counted.
    _lastBatchCount = out.size() - first;
}

namespace {

// The batch key of an item: its texture and the clip of its panels on screen. A widget that lies
// wholly inside the clip, clear of its soft edge, draws unclipped: the clip would change none of its
// pixels, and unclipped pixels are cheaper for a software rasteriser.
UIBatcher::Key KeyFor(std::shared_ptr<Engine::Texture> texture, bool alphaOnly, const UIRenderer::Clip& clip,
                      Rect bounds) {
    UIBatcher::Key key;
    key.texture = std::move(texture);
    key.alphaOnly = alphaOnly;
    // With a clip from 0 to 300 and a softness of 4, a widget must lie between 4 and 296 to count
    // as inside.
    const bool inside = bounds.xMin() >= clip.rect.xMin() + clip.softness.x &&
                        bounds.xMax() <= clip.rect.xMax() - clip.softness.x &&
                        bounds.yMin() >= clip.rect.yMin() + clip.softness.y &&
                        bounds.yMax() <= clip.rect.yMax() - clip.softness.y;
    if (clip.clipped && !inside) {
        key.clipped = true;
        key.clipRect = clip.rect;
        key.clipSoftness = clip.softness;
    }
    return key;
}

// Rounded to a 64th of a pixel, so that float noise does not split the batches of one panel.
float Quantise(float v) {
    // For example 10.003 * 64 is 640.19, which rounds to 640 and gives 10.
    return std::round(v * 64.0f) / 64.0f;
}

}  // namespace

// Works outwards through the parent panels first, then narrows their clip by this panel's own. A
// panel that does not clip takes over its parent's clip unchanged. The result is cached, so
// widgets of one panel share the work.
const UIRenderer::Clip& UIRenderer::ClipFor(const UIPanel* panel) {
    static const Clip none;
    if (!panel) return none;
    auto found = _clips.find(panel);
    if (found != _clips.end()) return found->second;
    const Clip& outer = ClipFor(panel->parentPanel());
    Clip clip = outer;
    const UIRoot* root = UIRoot::FindFor(panel->gameObject());
    if (panel->hasClipping() && root) {
        const RootMap& map = MapFor(*root);
        const auto corners = panel->worldCorners();
        // Bottom left and top right of the region; the minimum and maximum below put them in order
        // when the panel is mirrored.
        const Vector2 a = map.Map(corners[0]);
        const Vector2 b = map.Map(corners[2]);
        Rect rect = Rect::MinMaxRect(Quantise(std::min(a.x, b.x)), Quantise(std::min(a.y, b.y)),
                                     Quantise(std::max(a.x, b.x)), Quantise(std::max(a.y, b.y)));
        // Nested clipping panels show only what every one of them shows.
        if (outer.clipped) {
            // The outer max keeps regions that do not meet at zero width instead of a negative
            // one: 0 to 100 inside 150 to 300 gives 150 to 150.
            const float x0 = std::max(rect.xMin(), outer.rect.xMin());
            const float y0 = std::max(rect.yMin(), outer.rect.yMin());
            rect = Rect::MinMaxRect(x0, y0, std::max(x0, std::min(rect.xMax(), outer.rect.xMax())),
                                    std::max(y0, std::min(rect.yMax(), outer.rect.yMax())));
        }
        // The soft edge is given in the panel's units; its region's size on screen gives the scale.
        const Rect local = panel->localClipRect();
        // A region 300 units wide that covers 600 pixels gives a scale of 2, so a softness of 4
        // becomes 8 pixels.
        const float sx = local.width > 0.0f ? (std::fabs(b.x - a.x)) / local.width : 1.0f;
        const float sy = local.height > 0.0f ? (std::fabs(b.y - a.y)) / local.height : 1.0f;
        clip.clipped = true;
        clip.rect = rect;
        clip.softness = {Quantise(panel->clipSoftness().x * sx), Quantise(panel->clipSoftness().y * sy)};
    }
    return _clips.emplace(panel, clip).first->second;
}

void UIRenderer::DrawSprite(const UIDrawItem& item, const UISprite& sprite, const Placement& place,
                            UIBatcher& batcher) {
    const UISpriteData* data = sprite.GetSpriteData();
    auto atlas = sprite.GetAtlas();
    if (!atlas) return;  // the atlas loader has said why
    if (!data) {
        // The insert succeeds only the first time, so each missing sprite is logged once and not
        // on every build.
        if (_reported.insert(sprite.atlas() + "/" + sprite.spriteName()).second)
            Engine::Debug::LogError("Widgets: atlas " + sprite.atlas() + " has no sprite \"" +
                                    sprite.spriteName() + "\"");
        return;
    }
    std::shared_ptr<Engine::Texture2D> texture = AtlasTexture(*atlas);
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return;
    // The size in texels turns atlas rectangles into fractions. In a texture 256 high, a sprite at
    // row 0 with height 64 spans v from 0.75 to 1.
    const float W = static_cast<float>(texture->width());
    const float H = static_cast<float>(texture->height());
    // Atlas rectangles count rows from the top; texture coordinates from the bottom.
    const Rect uv(static_cast<float>(data->x) / W, 1.0f - static_cast<float>(data->y + data->height) / H,
                  static_cast<float>(data->width) / W, static_cast<float>(data->height) / H);
    const Rect rect = sprite.localRect();
    UIGeometry geometry;
    const bool hasBorder = data->borderLeft || data->borderRight || data->borderTop || data->borderBottom;
    switch (sprite.type()) {
        case SpriteType::Sliced:
            if (hasBorder) {
                // The order is left, bottom, right, top. One texel of border counts as one local
                // unit; the second set passed below is the same border as fractions of the
                // texture.
                const Engine::Vector4 border(
                    static_cast<float>(data->borderLeft), static_cast<float>(data->borderBottom),
                    static_cast<float>(data->borderRight), static_cast<float>(data->borderTop));
                geometry.AddSliced(rect, uv, border,
                                   {border.x / W, border.y / H, border.z / W, border.w / H});
            } else {
                geometry.AddSimple(rect, uv);
            }
            break;
        case SpriteType::Tiled:
            // A tile is as large in local units as the sprite is in texels.
            geometry.AddTiled(rect, uv, {static_cast<float>(data->width), static_cast<float>(data->height)});
            break;
        case SpriteType::Filled:
            geometry.AddFilled(rect, uv, sprite.fillDirection(), sprite.fillAmount(), sprite.invert());
            break;
        case SpriteType::Simple:
            geometry.AddSimple(rect, uv);
            break;
    }
    if (geometry.empty()) return;
    std::vector<Engine::OverlayVertex> vertices;
    vertices.reserve(geometry.positions.size());
    const Engine::Color32 color = ToColor32(item.color);
    for (size_t i = 0; i < geometry.positions.size(); ++i)
        vertices.push_back({place.Map(geometry.positions[i]), geometry.uvs[i], color});
    const Rect bounds = Bounds(vertices);
    batcher.Add(KeyFor(texture, false, *place.clip, bounds), vertices, geometry.indices, bounds,
                OpaqueScreenRect(item, sprite, *texture, place));
}

// Finds the whole screen pixels that this sprite surely covers with full opacity, or an empty
// rectangle when that cannot be shown. Tinting with alpha, rotation, and tiled or filled sprites
// rule it out at once. Otherwise the opaque texels are mapped to the screen and the result is only
// made smaller from there, so a doubtful pixel is left out.
Rect UIRenderer::OpaqueScreenRect(const UIDrawItem& item, const UISprite& sprite,
                                  const Engine::Texture2D& texture, const Placement& place) {
    if (ToColor32(item.color).a != 255 || !place.axisAligned()) return {};
    const bool sliced = sprite.type() == SpriteType::Sliced;
    if (!sliced && sprite.type() != SpriteType::Simple) return {};
    const UISpriteData* data = sprite.GetSpriteData();
    if (!data) return {};
    // Texels per side: the border (all of it for a simple sprite: none).
    const int borderL = sliced ? data->borderLeft : 0, borderR = sliced ? data->borderRight : 0;
    const int borderT = sliced ? data->borderTop : 0, borderB = sliced ? data->borderBottom : 0;
    const int middleW = data->width - borderL - borderR, middleH = data->height - borderT - borderB;
    if (middleW <= 0 || middleH <= 0) return {};
    const std::array<int, 4> insets = OpaqueInsets(texture, *data, sliced);
    // A negative first inset means that the middle of the sprite itself is not opaque.
    if (insets[0] < 0) return {};
    const int kl = insets[0], kr = insets[1], kt = insets[2], kb = insets[3];
    // The geometry's borders in local units (shrunk as the geometry shrinks them when they do not fit).
    const Rect rect = sprite.localRect();
    float left = static_cast<float>(borderL), right = static_cast<float>(borderR);
    float bottom = static_cast<float>(borderB), top = static_cast<float>(borderT);
    UIGeometry::FitBorders(rect, left, right, bottom, top);
    const float middleLocalW = rect.width - left - right, middleLocalH = rect.height - bottom - top;
    if (middleLocalW <= 0.0f || middleLocalH <= 0.0f) return {};
    // Screen pixels per texel in each part.
    const float sx = place.ex.x, sy = place.ey.y;
    // A border 10 texels wide drawn over 10 units at 2 pixels per unit gives 2; when the border is
    // shrunk to 5 units it gives 1. A side without a border has no texels to divide by and gets 0.
    const float leftScale = borderL > 0 ? left / static_cast<float>(borderL) * sx : 0.0f;
    const float rightScale = borderR > 0 ? right / static_cast<float>(borderR) * sx : 0.0f;
    const float bottomScale = borderB > 0 ? bottom / static_cast<float>(borderB) * sy : 0.0f;
    const float topScale = borderT > 0 ? top / static_cast<float>(borderT) * sy : 0.0f;
    const float middleScaleX = middleLocalW / static_cast<float>(middleW) * sx;
    const float middleScaleY = middleLocalH / static_cast<float>(middleH) * sy;
    // Each inset is taken as a share of its border as drawn: 3 of 10 texels in a border drawn 10
    // units wide moves the corner in by 3 units.
    const Vector2 a = place.Map(
        {rect.xMin() + (borderL > 0 ? left * static_cast<float>(kl) / static_cast<float>(borderL) : 0.0f),
         rect.yMin() + (borderB > 0 ? bottom * static_cast<float>(kb) / static_cast<float>(borderB) : 0.0f)});
    const Vector2 b = place.Map(
        {rect.xMax() - (borderR > 0 ? right * static_cast<float>(kr) / static_cast<float>(borderR) : 0.0f),
         rect.yMax() - (borderT > 0 ? top * static_cast<float>(kt) / static_cast<float>(borderT) : 0.0f)});
    // Bilinear filtering mixes in the texel just outside the opaque ones, over about a texel's size
    // on screen: the part whose texels meet at that edge gives the size.
    const auto inset = [](int k, int border, float borderScale, float middleScale) {
        // An inset smaller than the border means that the opaque area ends within the border, so
        // the border's scale counts; otherwise it ends at the middle part. A scale of 2 moves the
        // edge in by 3 pixels.
        return std::ceil(k < border ? borderScale : middleScale) + 1.0f;
    };
    float x0 = a.x + inset(kl, borderL, leftScale, middleScaleX);
    float x1 = b.x - inset(kr, borderR, rightScale, middleScaleX);
    float y0 = a.y + inset(kb, borderB, bottomScale, middleScaleY);
    float y1 = b.y - inset(kt, borderT, topScale, middleScaleY);
    // The soft edge is left out as well, since pixels there are faded and let the background
    // through.
    if (place.clip->clipped) {
        const Clip& c = *place.clip;
        x0 = std::max(x0, c.rect.xMin() + c.softness.x);
        y0 = std::max(y0, c.rect.yMin() + c.softness.y);
        x1 = std::min(x1, c.rect.xMax() - c.softness.x);
        y1 = std::min(y1, c.rect.yMax() - c.softness.y);
    }
    // Whole pixels only.
    x0 = std::ceil(x0);
    // Low edges round up and high edges round down, so a partly covered pixel does not count: 10.2
    // to 49.7 becomes 11 to 49.
    y0 = std::ceil(y0);
    x1 = std::floor(x1);
    y1 = std::floor(y1);
    if (x1 <= x0 || y1 <= y0) return {};
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

// Gives the texels to leave out at the left, right, top and bottom so that the rest is opaque, or
// -1 for all four when the middle is not. It starts from the middle and grows into the borders.
// The key holds the texture's version, so changed pixels are examined afresh.
std::array<int, 4> UIRenderer::OpaqueInsets(const Engine::Texture2D& texture, const UISpriteData& data,
                                            bool sliced) {
    int kl = sliced ? data.borderLeft : 0, kr = sliced ? data.borderRight : 0;
    int kt = sliced ? data.borderTop : 0, kb = sliced ? data.borderBottom : 0;
    const auto key = std::make_tuple(texture.assetId(), texture.version(), data.x, data.y, data.width,
                                     data.height, std::array<int, 4>{kl, kr, kt, kb});
    if (auto found = _opaqueInsets.find(key); found != _opaqueInsets.end()) return found->second;
    std::array<int, 4> insets{-1, -1, -1, -1};
    if (OpaqueTexels(texture, data.x + kl, data.y + kt, data.width - kl - kr, data.height - kt - kb)) {
        // Each round tries to add one line of texels per side, and the strips lengthen as the
        // other sides grow, so rounds go on until no side moves. With a left border of 3 whose
        // outermost column is transparent, kl goes from 3 to 2 to 1 and stays there. An inset
        // stops at 0, so the loop ends.
        for (bool grew = true; grew;) {
            grew = false;
            const int innerW = data.width - kl - kr, innerH = data.height - kt - kb;
            if (kl > 0 && OpaqueTexels(texture, data.x + kl - 1, data.y + kt, 1, innerH)) --kl, grew = true;
            if (kr > 0 && OpaqueTexels(texture, data.x + data.width - kr, data.y + kt, 1, innerH))
                --kr, grew = true;
            if (kt > 0 && OpaqueTexels(texture, data.x + kl, data.y + kt - 1, innerW, 1)) --kt, grew = true;
            if (kb > 0 && OpaqueTexels(texture, data.x + kl, data.y + data.height - kb, innerW, 1))
                --kb, grew = true;
        }
        insets = {kl, kr, kt, kb};
    }
    _opaqueInsets.emplace(key, insets);
    return insets;
}

// Takes a rectangle with rows counted from the top and tells whether each texel in it has alpha
// 255. A format other than RGBA32, an area that is empty after clamping, or too little pixel data
// counts as not opaque. Answers are cached by texture version and clamped area.
bool UIRenderer::OpaqueTexels(const Engine::Texture2D& texture, int x, int y, int width, int height) {
    const int w = texture.width(), h = texture.height();
    // Outside the texture, clamping repeats its edge.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(w, x + width), y1 = std::min(h, y + height);
    const auto key = std::make_tuple(texture.assetId(), texture.version(), x0, y0, x1, y1);
    if (auto found = _opaqueTexels.find(key); found != _opaqueTexels.end()) return found->second;
    const std::vector<uint8_t>& pixels = texture.rawData();
    bool opaque = texture.format() == Engine::TextureFormat::RGBA32 && x1 > x0 && y1 > y0 &&
                  pixels.size() >= static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    // The scan stops at the first texel that is not opaque. In a 4 by 4 texture, row 0 from x0 = 1
    // starts at byte ((4 - 1 - 0) * 4 + 1) * 4 = 52, and alpha is the fourth byte of each texel.
    for (int row = y0; opaque && row < y1; ++row) {
        // Texture rows run from the bottom.
        const size_t start =
            (static_cast<size_t>(h - 1 - row) * static_cast<size_t>(w) + static_cast<size_t>(x0)) * 4;
        for (int i = 0; i < x1 - x0 && opaque; ++i)
            opaque = pixels[start + static_cast<size_t>(i) * 4 + 3] == 255;
    }
    _opaqueTexels.emplace(key, opaque);
    return opaque;
}

// Draws one quad with the widget's own texture coordinates. No opaque rectangle is passed on,
// because the pixels are not examined here.
void UIRenderer::DrawTexture(const UIDrawItem& item, const UITexture& widget, const Placement& place,
                             UIBatcher& batcher) {
    std::shared_ptr<Engine::Texture> texture = TextureFor(widget);
    if (!texture) return;
    UIGeometry geometry;
    geometry.AddSimple(widget.localRect(), widget.uvRect());
    if (geometry.empty()) return;
    std::vector<Engine::OverlayVertex> vertices;
    const Engine::Color32 color = ToColor32(item.color);
    for (size_t i = 0; i < geometry.positions.size(); ++i)
        vertices.push_back({place.Map(geometry.positions[i]), geometry.uvs[i], color});
    const Rect bounds = Bounds(vertices);
    batcher.Add(KeyFor(texture, false, *place.clip, bounds), vertices, geometry.indices, bounds);
}

void UIRenderer::DrawLabel(const UIDrawItem& item, UILabel& label, const Placement& place,
                           UIBatcher& batcher) {
    if (!_text->hasFonts()) return;
    // Glyphs are rasterised at the size they appear, with the label's own scale against its root
    // rounded to quarter octaves: a label that a tween grows or shrinks then reuses a few sizes of
    // glyphs instead of filling the atlas with one size per frame.
    const float relative = place.ey.magnitude() / place.root->designPixel;
    // A ratio of 1.1 has a log2 of 0.14, which rounds to 0.25 and gives a scale of about 1.19;
    // 1.05 rounds to 0 and gives 1. The clamp keeps the logarithm away from zero and leaves 25
    // possible steps, from -3 to 3.
    const float steps = std::round(std::log2(std::clamp(relative, 0.125f, 8.0f)) * 4.0f) / 4.0f;
    const float rasterScale = place.root->designPixel * std::exp2(steps);
    const std::vector<UIGlyphQuad> quads = UITextGeometry::Build(label, *_text, rasterScale);
    if (quads.empty()) return;

    // Under the text: the shadow is one offset copy; the outline is the glyphs grown by a round
    // stroke of the effect distance (the larger of its two), or eight copies around the text when
    // the backend cannot stroke.
    std::vector<Vector2> offsets;
    std::vector<UIGlyphQuad> outlineQuads;
    const Vector2 d = label.effectDistance();
    // Local y points up, so y is negated and a positive distance puts the shadow below the text.
    if (label.effectStyle() == LabelEffect::Shadow) offsets = {{d.x, -d.y}};
    if (label.effectStyle() == LabelEffect::Outline) {
        // The distance is in label units and the stroke in raster pixels, hence the scale. The
        // stroke is at least one pixel, so a thin outline does not vanish through rounding.
        const float radius = std::max(std::fabs(d.x), std::fabs(d.y)) * rasterScale;
        if (radius > 0.0f)
            outlineQuads = UITextGeometry::Build(label, *_text, rasterScale,
                                                 std::max(1, static_cast<int>(std::lround(radius))));
        // A different number of quads means that not every glyph has a stroked form, so the
        // strokes are dropped as a whole and copies of the plain glyphs take their place.
        if (outlineQuads.size() != quads.size()) {
            outlineQuads.clear();
            offsets = {{d.x, d.y}, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y},
                       {d.x, 0},   {-d.x, 0},   {0, d.y},    {0, -d.y}};
        }
    }
    Engine::Color effect = label.effectColor();
    // The effect fades with the text: an effect alpha of 0.5 on an item at 0.5 is drawn at 0.25.
    effect.a *= item.color.a;
    const Engine::Color32 effectColor = ToColor32(effect);
    const Engine::Color32 textColor = ToColor32(item.color);
    const bool snap = place.axisAligned();

    std::vector<Engine::OverlayVertex> vertices;
    std::vector<uint32_t> indices;
    // Adds one glyph as four corners, from bottom left by way of the top to bottom right, and two
    // triangles that share the diagonal. The indices count from the vertices already gathered for
    // the current page.
    const auto emit = [&](const UIGlyphQuad& q, Vector2 offset, Engine::Color32 color) {
        Vector2 p0 = place.Map({q.rect.xMin() + offset.x, q.rect.yMin() + offset.y});
        Vector2 right = place.ex * q.rect.width;
        Vector2 up = place.ey * q.rect.height;
        if (snap) {
            // Whole pixels keep the glyph bitmaps sharp: rasterised at this size, drawn texel for pixel.
            p0 = {std::round(p0.x), std::round(p0.y)};
            // Position and size are rounded separately, so a glyph at 10.4 that is 7.6 wide starts
            // at 10 and is exactly 8 wide.
            right = {std::round(right.x), 0.0f};
            up = {0.0f, std::round(up.y)};
        }
        const auto base = static_cast<uint32_t>(vertices.size());
        vertices.push_back({p0, {q.uv.xMin(), q.uv.yMin()}, color});
        vertices.push_back({p0 + up, {q.uv.xMin(), q.uv.yMax()}, color});
        vertices.push_back({p0 + up + right, {q.uv.xMax(), q.uv.yMax()}, color});
        vertices.push_back({p0 + right, {q.uv.xMax(), q.uv.yMin()}, color});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    // A batch has one texture, so the glyphs are sorted by atlas page and each page that is used
    // is added on its own.
    int lastPage = 0;
    for (const UIGlyphQuad& q : quads) lastPage = std::max(lastPage, q.page);
    for (const UIGlyphQuad& q : outlineQuads) lastPage = std::max(lastPage, q.page);
    for (int page = 0; page <= lastPage; ++page) {
        vertices.clear();
        indices.clear();
        // Within a page the outline and the shifted copies go in before the text, because later
        // triangles are drawn over earlier ones.
        for (const UIGlyphQuad& q : outlineQuads)
            if (q.page == page) emit(q, {0, 0}, effectColor);
        for (Vector2 offset : offsets)
            for (const UIGlyphQuad& q : quads)
                if (q.page == page) emit(q, offset, effectColor);
        for (const UIGlyphQuad& q : quads)
            if (q.page == page) emit(q, {0, 0}, textColor);
        if (vertices.empty()) continue;
        const Rect bounds = Bounds(vertices);
        // The page is fetched after the glyph quads are built, so glyphs rasterised for them are
        // part of the upload. Pages hold a single channel, which is why the key is marked
        // alphaOnly.
        batcher.Add(KeyFor(GlyphPage(page), true, *place.clip, bounds), vertices, indices, bounds);
    }
}

// A failed load is remembered as null too, so neither the load nor the error is repeated on each
// build.
std::shared_ptr<Engine::Texture2D> UIRenderer::AtlasTexture(const UIAtlas& atlas) {
    const std::string& path = atlas.texturePath();
    auto found = _textures.find(path);
    if (found != _textures.end()) return found->second;
    std::shared_ptr<Engine::Texture2D> texture;
    if (path.empty())
        Engine::Debug::LogError("Widgets: atlas " + atlas.path() + " names no texture");
    else
        texture = Engine::Resources::Load<Engine::Texture2D>(path);
    // Tiling is made of quads, so texture coordinates never wrap.
    if (texture) texture->SetWrapMode(Engine::TextureWrapMode::Clamp);
    _textures.emplace(path, texture);
    return texture;
}

// A texture set directly on the widget wins over its path. Loads by path share their cache with
// AtlasTexture, and a failed one is likewise not tried again.
std::shared_ptr<Engine::Texture> UIRenderer::TextureFor(const UITexture& widget) {
    if (auto t = widget.mainTexture<Engine::Texture2D>()) return t;
    if (auto t = widget.mainTexture<Engine::RenderTexture>()) return t;
    if (auto t = widget.mainTexture<Engine::Texture>()) return t;
    const std::string& path = widget.texturePath();
    if (path.empty()) return nullptr;
    auto found = _textures.find(path);
    if (found != _textures.end()) return found->second;
    auto texture = Engine::Resources::Load<Engine::Texture2D>(path);
    _textures.emplace(path, texture);
    return texture;
}

// Mirrors a page of the text backend's atlas in a texture of its own, created on first use. A page
// number out of range gives null.
std::shared_ptr<Engine::Texture> UIRenderer::GlyphPage(int page) {
    const auto& pages = _text->atlas().pages();
    if (page < 0 || static_cast<size_t>(page) >= pages.size()) return nullptr;
    if (_pages.size() < pages.size()) _pages.resize(pages.size());
    // Taken after the resize, which can move the slots in memory.
    PageTexture& slot = _pages[static_cast<size_t>(page)];
    const int size = _text->atlas().pageSize();
    if (!slot.texture) {
        slot.texture = std::make_shared<Engine::Texture2D>(size, size, Engine::TextureFormat::R8);
        slot.texture->SetWrapMode(Engine::TextureWrapMode::Clamp);
        slot.texture->SetName("Glyphs " + std::to_string(page));
    }
    const auto& source = pages[static_cast<size_t>(page)];
    // Labels that share a page cause one upload per change and not one each, because the version
    // is recorded after the upload.
    if (slot.version != source.version) {
        // Page rows are stored top first and uploaded as they are: v = 0 is the page's first row.
        slot.texture->LoadRawTextureData(source.pixels);
        slot.texture->Apply();
        slot.version = source.version;
    }
    return slot.texture;
}

}  // namespace Widgets
