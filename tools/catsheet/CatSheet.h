#pragma once

#include <string>
#include <vector>

#include "game/gamedata/CatGeneFields.h"

namespace Pawmark::Tools {

// One cell of a contact sheet: a cat's genes, the animator state it is shown in and how far into it.
struct CatSheetCell {
    GameData::CatGeneFields genes;
    std::string state;
    float normalizedTime = 0.0f;
    std::string caption;
};

// Draws cats through the game's own model recipe and shader into one picture: each cell has its own
// cat, camera and viewport, all rendered in one headless frame.
class CatSheet {
public:
    // The cells of the standard sheet: every grade and every fur, in several poses.
    static std::vector<CatSheetCell> StandardCells();
    // Renders the cells in `columns` columns of cellWidth x cellHeight pixels and writes a PNG.
    // False (with a line on standard error) when headless GL or the content is missing.
    static bool Render(const std::vector<CatSheetCell>& cells, int columns, int cellWidth, int cellHeight,
                       const std::string& outputFile);
};

}  // namespace Pawmark::Tools
