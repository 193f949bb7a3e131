#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace Engine {

// Coverage bitmaps of rasterised glyphs packed on shelves into square 8-bit pages. Rows run from the
// top, as FreeType writes them. Each page counts its changes so that a renderer re-uploads only the
// pages that grew.
class GlyphAtlas {
public:
    struct Page {
        std::vector<uint8_t> pixels;  // size * size bytes, rows from the top
        uint32_t version = 0;
    };
    // Where a bitmap landed: its page and its pixel rectangle there (x, y from the top left).
    struct Location {
        int page = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    explicit GlyphAtlas(int pageSize = 1024, int maxPages = 8);

    // Copies a bitmap in (rows `pitch` bytes apart, from the top). Nothing when it is larger than a
    // page or every page is full.
    std::optional<Location> Add(int width, int height, const uint8_t* rows, int pitch);

    int pageSize() const { return _pageSize; }
    const std::vector<Page>& pages() const { return _pages; }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int nextX = 0;
    };
    // A free spot of that size on the last page, or nothing.
    std::optional<Location> Place(int width, int height);

    int _pageSize;
    int _maxPages;
    std::vector<Page> _pages;
    std::vector<Shelf> _shelves;  // of the last page; earlier pages are closed
};

}  // namespace Engine
