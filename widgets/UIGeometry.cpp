/*
 * Turns a widget's rectangle and texture part into indexed triangles. The Add methods append to
 * the shared position, uv and index arrays, so several shapes can be collected until Clear.
 * Sliced, tiled and straight fills are built from AddSimple quads, while radial fills go through
 * AddRadial, AddSector and AddConvex. Positions and uvs must stay the same length, as one index
 * serves both.
 */
#include "widgets/UIGeometry.h"

#include <algorithm>
#include <cmath>

namespace Widgets {

namespace {

using Engine::Rect;
using Engine::Vector2;

// Positive when b points to the left of a (anticlockwise from it), negative when to the right and
// zero when they are parallel.
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

Vector2 Direction(float degrees) {
    const float r = degrees * 3.14159265358979f / 180.0f;
    return {std::cos(r), std::sin(r)};
}

// Keeps the part of a convex polygon on the left of the line through `apex` along `dir` (or on
// its right when `keepLeft` is false).
std::vector<Vector2> ClipHalfPlane(const std::vector<Vector2>& polygon, Vector2 apex, Vector2 dir,
                                   bool keepLeft) {
    std::vector<Vector2> out;
    // Signed distance from the line, since `dir` has length 1 here; flipping the sign lets the
    // loop below treat zero and above as kept for either side.
    const auto side = [&](Vector2 p) {
        const float s = Cross(dir, p - apex);
        return keepLeft ? s : -s;
    };
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 a = polygon[i];
        const Vector2 b = polygon[(i + 1) % polygon.size()];
        const float sa = side(a);
        const float sb = side(b);
        if (sa >= 0.0f) out.push_back(a);
        // An edge that crosses the line gets a new corner at the crossing. With sa = 3 and sb = -1
        // that is 3 / 4 of the way from a to b. The differing signs also mean sa - sb cannot be
        // zero.
        if ((sa >= 0.0f) != (sb >= 0.0f)) out.push_back(a + (b - a) * (sa / (sa - sb)));
    }
    return out;
}

// Returns the smaller rectangle and writes its matching texture part to `subUV` by linear mapping.
// For a rect from 0 to 100 and u from 0.5 to 1, x = 25 gives 0.625. The rect must have a width and
// height other than zero, which AddFilled checks first.
Rect SubRect(Rect rect, Rect uv, float x0, float y0, float x1, float y1, Rect& subUV) {
    const auto u = [&](float x) { return uv.x + (x - rect.x) / rect.width * uv.width; };
    const auto v = [&](float y) { return uv.y + (y - rect.y) / rect.height * uv.height; };
    subUV = Rect::MinMaxRect(u(x0), v(y0), u(x1), v(y1));
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

}  // namespace

void UIGeometry::Clear() {
    positions.clear();
    uvs.clear();
    indices.clear();
}

void UIGeometry::AddSimple(Rect rect, Rect uv) {
    // Empty parts add nothing, which lets AddSliced pass in columns and rows that have no size.
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    // Indices count from the start of the whole array, so the base is taken before the new corners
    // go in. With four positions already present the quad becomes 4, 5, 6 and 4, 6, 7.
    const auto base = static_cast<uint32_t>(positions.size());
    positions.insert(positions.end(), {{rect.xMin(), rect.yMin()},
                                       {rect.xMin(), rect.yMax()},
                                       {rect.xMax(), rect.yMax()},
                                       {rect.xMax(), rect.yMin()}});
    uvs.insert(
        uvs.end(),
        {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UIGeometry::FitBorders(Rect rect, float& left, float& right, float& bottom, float& top) {
    if (left + right > rect.width && left + right > 0.0f) {
        // One factor for both sides keeps their ratio: borders of 80 and 120 in a width of 100
        // become 40 and 60, leaving no centre.
        const float k = rect.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > rect.height && bottom + top > 0.0f) {
        const float k = rect.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
}

void UIGeometry::AddSliced(Rect rect, Rect uv, Engine::Vector4 border, Engine::Vector4 borderUV) {
    float left = std::max(0.0f, border.x);
    float bottom = std::max(0.0f, border.y);
    float right = std::max(0.0f, border.z);
    float top = std::max(0.0f, border.w);
    FitBorders(rect, left, right, bottom, top);
    // The four cut positions per axis bound three columns and rows. A rect from 0 to 100 with left
    // 10 and right 20 is cut at 0, 10, 80 and 100. The texture cuts below use the unshrunk
    // borders, so a shrunken corner still shows its full texture corner, only smaller.
    const float xs[4] = {rect.xMin(), rect.xMin() + left, rect.xMax() - right, rect.xMax()};
    const float ys[4] = {rect.yMin(), rect.yMin() + bottom, rect.yMax() - top, rect.yMax()};
    const float us[4] = {uv.xMin(), uv.xMin() + borderUV.x, uv.xMax() - borderUV.z, uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + borderUV.y, uv.yMax() - borderUV.w, uv.yMax()};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            AddSimple(Rect::MinMaxRect(xs[column], ys[row], xs[column + 1], ys[row + 1]),
                      Rect::MinMaxRect(us[column], vs[row], us[column + 1], vs[row + 1]));
}

void UIGeometry::AddTiled(Rect rect, Rect uv, Vector2 tileSize) {
    if (tileSize.x <= 0.0f || tileSize.y <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
    // Counted in floating point, so a huge number of tiny tiles cannot overflow an integer before
    // the limit is tested. Above the limit the texture part is stretched once over the rectangle
    // instead.
    const double columns = std::ceil(rect.width / tileSize.x);
    const double rows = std::ceil(rect.height / tileSize.y);
    if (columns * rows > kMaxTiles) {
        AddSimple(rect, uv);
        return;
    }
    // The small margin stops rounding in the repeated additions from starting a sliver of a tile
    // at the far edge. A width of 100 with tiles of 40 gives tiles at 0, 40 and 80, the last one
    // 20 wide and showing half of the texture part's width.
    for (float y = rect.yMin(); y < rect.yMax() - 1e-4f; y += tileSize.y) {
        const float y1 = std::min(y + tileSize.y, rect.yMax());
        for (float x = rect.xMin(); x < rect.xMax() - 1e-4f; x += tileSize.x) {
            const float x1 = std::min(x + tileSize.x, rect.xMax());
            // A cut tile shows the same fraction of the texture part.
            AddSimple(Rect::MinMaxRect(x, y, x1, y1),
                      Rect(uv.x, uv.y, uv.width * (x1 - x) / tileSize.x, uv.height * (y1 - y) / tileSize.y));
        }
    }
}

void UIGeometry::AddConvex(const std::vector<Vector2>& points, Rect rect, Rect uv) {
    // Clipping can leave fewer than three points when a sector misses the rectangle; there is no
    // triangle to add then.
    if (points.size() < 3 || rect.width <= 0.0f || rect.height <= 0.0f) return;
    const auto base = static_cast<uint32_t>(positions.size());
    for (Vector2 p : points) {
        positions.push_back(p);
        uvs.push_back(
            {uv.x + (p.x - rect.x) / rect.width * uv.width, uv.y + (p.y - rect.y) / rect.height * uv.height});
    }
    // A fan around the first point, which is only right for convex polygons. Five points give the
    // triangles 0 1 2, 0 2 3 and 0 3 4.
    for (uint32_t i = 1; i + 1 < points.size(); ++i)
        indices.insert(indices.end(), {base, base + i, base + i + 1});
}

void UIGeometry::AddSector(Rect rect, Rect uv, Vector2 apex, float startDegrees, float sweepDegrees) {
    if (std::fabs(sweepDegrees) < 1e-3f) return;
    // As an anticlockwise sector from `from` to `from + sweep`, cut in halves of at most 180 degrees.
    float from = sweepDegrees < 0.0f ? startDegrees + sweepDegrees : startDegrees;
    float sweep = std::min(std::fabs(sweepDegrees), 360.0f);
    // Two half planes meet in the wanted wedge only up to a half turn, so wider sweeps are added
    // as two polygons. A start of 90 with a sweep of -270 becomes -180 to 0 and then 0 to 90.
    while (sweep > 1e-3f) {
        const float part = std::min(sweep, 180.0f);
        std::vector<Vector2> polygon{{rect.xMin(), rect.yMin()},
                                     {rect.xMax(), rect.yMin()},
                                     {rect.xMax(), rect.yMax()},
                                     {rect.xMin(), rect.yMax()}};
        // Keeps what lies left of the starting ray and right of the ending ray. At exactly 180
        // degrees both cuts keep the same half.
        polygon = ClipHalfPlane(polygon, apex, Direction(from), true);
        polygon = ClipHalfPlane(polygon, apex, Direction(from + part), false);
        AddConvex(polygon, rect, uv);
        from += part;
        sweep -= part;
    }
}

void UIGeometry::AddRadial(Rect rect, Rect uv, Vector2 apex, float startDegrees, float sweepDegrees) {
    // The sector is cut from a unit square and stretched over the rectangle, so that a fill amount
    // is a share of the turn whatever the rectangle's shape.
    UIGeometry unit;
    const Rect square(0.0f, 0.0f, 1.0f, 1.0f);
    unit.AddSector(square, square, apex, startDegrees, sweepDegrees);
    const auto base = static_cast<uint32_t>(positions.size());
    // Positions in the unit square are fractions of the rectangle, so they scale both the position
    // and the uv. On a 200 by 100 rect, a 45 degree ray from the bottom left corner ends in the
    // top right corner.
    for (Vector2 p : unit.positions) {
        positions.push_back({rect.x + p.x * rect.width, rect.y + p.y * rect.height});
        uvs.push_back({uv.x + p.x * uv.width, uv.y + p.y * uv.height});
    }
    for (uint32_t i : unit.indices) indices.push_back(base + i);
}

void UIGeometry::AddFilled(Rect rect, Rect uv, FillDirection direction, float amount, bool invert) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
    // A full amount is drawn as a single quad, which also spares the radial modes a complete turn
    // of clipping.
    if (amount >= 1.0f) {
        AddSimple(rect, uv);
        return;
    }
    Rect part;
    switch (direction) {
        case FillDirection::Horizontal: {
            const float w = rect.width * amount;
            // Inverting moves the start and leaves the width alone: a quarter of a 200 wide rect
            // at 0 covers 0 to 50, or 150 to 200 when inverted.
            const float x0 = invert ? rect.xMax() - w : rect.xMin();
            const Rect r = SubRect(rect, uv, x0, rect.yMin(), x0 + w, rect.yMax(), part);
            AddSimple(r, part);
            return;
        }
        case FillDirection::Vertical: {
            const float h = rect.height * amount;
            const float y0 = invert ? rect.yMax() - h : rect.yMin();
            const Rect r = SubRect(rect, uv, rect.xMin(), y0, rect.xMax(), y0 + h, part);
            AddSimple(r, part);
            return;
        }
        case FillDirection::Radial90:
            // Clockwise from the left edge down to the bottom one; inverted, from the bottom edge up.
            AddRadial(rect, uv, {0.0f, 0.0f}, invert ? 0.0f : 90.0f, (invert ? 90.0f : -90.0f) * amount);
            return;
        case FillDirection::Radial180:
            AddRadial(rect, uv, {0.5f, 0.0f}, invert ? 0.0f : 180.0f, (invert ? 180.0f : -180.0f) * amount);
            return;
        case FillDirection::Radial360:
            // Starts at 90 degrees, straight up. An amount of 0.25 sweeps -90 degrees and shows
            // the top right quarter; inverted it shows the top left one.
            AddRadial(rect, uv, {0.5f, 0.5f}, 90.0f, (invert ? 360.0f : -360.0f) * amount);
            return;
    }
}

}  // namespace Widgets
