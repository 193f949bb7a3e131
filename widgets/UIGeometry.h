#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector4.h"
#include "widgets/UISprite.h"

namespace Widgets {

// The triangles of one widget in its own local space (design pixels) with texture coordinates:
// what a sprite looks like once stretched, sliced, tiled or filled over its rectangle. A renderer
// moves the positions to the screen afterwards.
class UIGeometry {
public:
    std::vector<Engine::Vector2> positions;
    std::vector<Engine::Vector2> uvs;
    // Triangles as indices into positions.
    std::vector<uint32_t> indices;

    void Clear();
    bool empty() const { return indices.empty(); }

    // The texture part `uv` stretched over `rect`.
    void AddSimple(Engine::Rect rect, Engine::Rect uv);
    // Nine parts: the corners keep their size, the edges stretch along, the centre both ways.
    // `border` and `borderUV` are (left, bottom, right, top), in local units and texture fractions;
    // borders wider than the rectangle shrink together so the corners still meet.
    void AddSliced(Engine::Rect rect, Engine::Rect uv, Engine::Vector4 border, Engine::Vector4 borderUV);
    // Shrinks opposite borders in proportion when together they are wider or taller than the rect, as
    // a sliced sprite draws them.
    static void FitBorders(Engine::Rect rect, float& left, float& right, float& bottom, float& top);
    // The texture part repeated at `tileSize` from the bottom left; the last row and column are cut.
    void AddTiled(Engine::Rect rect, Engine::Rect uv, Engine::Vector2 tileSize);
    // The part of the rectangle that `amount` (0 .. 1) shows: Horizontal from the left (inverted: from
    // the right), Vertical from the bottom (from the top). Radial90 turns clockwise around the bottom
    // left corner starting at the left edge (inverted: anticlockwise from the bottom edge), Radial180
    // around the middle of the bottom edge from the left (inverted: from the right), Radial360
    // around the centre from twelve o'clock, clockwise (inverted: anticlockwise).
    void AddFilled(Engine::Rect rect, Engine::Rect uv, FillDirection direction, float amount, bool invert);

    // The convex polygon `points` (inside `rect`), textured as `uv` is over `rect`.
    void AddConvex(const std::vector<Engine::Vector2>& points, Engine::Rect rect, Engine::Rect uv);

    // The rectangle's part inside the circular sector around `apex` that starts at `startDegrees`
    // (anticlockwise from +x) and turns `sweepDegrees` (negative: clockwise).
    void AddSector(Engine::Rect rect, Engine::Rect uv, Engine::Vector2 apex, float startDegrees,
                   float sweepDegrees);

    // A sector around `apex` given as a fraction of the rectangle (0, 0 bottom left), with its
    // angles measured as if the rectangle were a square.
    void AddRadial(Engine::Rect rect, Engine::Rect uv, Engine::Vector2 apex, float startDegrees,
                   float sweepDegrees);

    // At most this many tiles per tiled sprite, so a tiny tile cannot flood a frame.
    static constexpr int kMaxTiles = 4096;
};

}  // namespace Widgets
