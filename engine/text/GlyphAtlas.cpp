/*
 * Packs bitmaps left to right on horizontal shelves, opening a new shelf below the last one, and a
 * new page when the current page has no room. Add checks the size, lets Place choose the spot and
 * then copies the rows. Glyphs are not removed or moved, so a returned Location stays valid as
 * long as the atlas lives.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace Engine {

namespace {
// Empty pixels around every glyph, so that bilinear sampling never reads a neighbour.
constexpr int kPadding = 1;
}  // namespace

GlyphAtlas::GlyphAtlas(int pageSize, int maxPages)
    : _pageSize(std::max(8, pageSize)), _maxPages(std::max(1, maxPages)) {}

std::optional<GlyphAtlas::Location> GlyphAtlas::Place(int width, int height) {
    if (_pages.empty()) return std::nullopt;
    // Padding is added right and below only; shelves start at kPadding, which covers the left and
    // top edges.
    const int w = width + kPadding;
    const int h = height + kPadding;
    // The lowest shelf that is tall enough and not much taller (keeps big shelves for big glyphs).
    Shelf* best = nullptr;
    for (Shelf& shelf : _shelves) {
        // For h = 10, shelves of height 10 to 17 qualify.
        if (shelf.height < h || shelf.height > h + h / 2 + 2 || shelf.nextX + w > _pageSize) continue;
        if (!best || shelf.height < best->height) best = &shelf;
    }
    if (!best) {
        const int top = _shelves.empty() ? kPadding : _shelves.back().y + _shelves.back().height;
        if (top + h > _pageSize) return std::nullopt;
        _shelves.push_back(Shelf{top, h, kPadding});
        best = &_shelves.back();
    }
    Location at{static_cast<int>(_pages.size()) - 1, best->nextX, best->y, width, height};
    best->nextX += w;
    return at;
}

std::optional<GlyphAtlas::Location> GlyphAtlas::Add(int width, int height, const uint8_t* rows, int pitch) {
    // Both borders count, so a 1024 page takes at most 1022 pixels each way. Place relies on this:
    // it does not check the width when it opens a shelf.
    if (width < 0 || height < 0 || width + 2 * kPadding > _pageSize || height + 2 * kPadding > _pageSize)
        return std::nullopt;
    std::optional<Location> at = Place(width, height);
    if (!at) {
        if (static_cast<int>(_pages.size()) >= _maxPages) return std::nullopt;
        _pages.push_back(Page{
            std::vector<uint8_t>(static_cast<size_t>(_pageSize) * static_cast<size_t>(_pageSize), 0), 1});
        // Shelves describe the last page only; stale ones would place glyphs as if the new page
        // were already filled.
        _shelves.clear();
        at = Place(width, height);
        if (!at) return std::nullopt;
    }
    Page& page = _pages[static_cast<size_t>(at->page)];
    // Null rows still reserve the rectangle, which stays blank.
    if (rows && width > 0) {
        for (int row = 0; row < height; ++row) {
            // The pitch may exceed the width, as with padded rows; only `width` bytes of each are
            // copied.
            const uint8_t* source = rows + static_cast<ptrdiff_t>(row) * pitch;
            uint8_t* target = page.pixels.data() +
                              static_cast<size_t>(at->y + row) * static_cast<size_t>(_pageSize) +
                              static_cast<size_t>(at->x);
            std::memcpy(target, source, static_cast<size_t>(width));
        }
    }
    ++page.version;
    return at;
}

}  // namespace Engine
