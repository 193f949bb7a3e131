#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/gamedata/OwnedCat.h"
#include "game/gamedata/ReceiveMail.h"

namespace Pawmark::GameData {

// The gene text of a cat ("|"-separated integers in gene-slot order) and the fields each slot fills.
class CatGenes {
public:
    // Splits at every "|", keeping empty pieces; "" gives no piece at all.
    static std::vector<std::string> SplitGeneText(std::string_view text);

    // Writes one gene slot. BASE_COLOR also fills the acquire count; a RIGHT_EYE of 0 or less copies
    // the current left eye; slots above 12 (or below 0) write nothing.
    static void SetGene(OwnedCat& cat, int32_t index, int32_t value);
    static void SetGene(ReceiveMail& mail, int32_t index, int32_t value);

    // Writes piece i to slot i for every piece; false (nothing written) when there are none. A piece
    // that is not a decimal integer leaves its slot as it was and is logged.
    static bool ApplyGenes(OwnedCat& cat, const std::vector<std::string>& genes);
    static bool ApplyGenes(ReceiveMail& mail, const std::vector<std::string>& genes);
};

}  // namespace Pawmark::GameData
