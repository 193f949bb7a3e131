/*
 * Turns gene text into fields of an own cat or a mail. SplitGeneText cuts the text into pieces,
 * and ApplyGenes parses each piece and writes it to the slot of the same number. Both record types
 * go through the same templates, so a slot means the same for either. Writing is piece by piece
 * with no rollback: a bad piece leaves the others applied.
 */
#include "game/gamedata/CatGenes.h"

#include "engine/base/Debug.h"
#include "game/common/CatGeneType.h"
#include "game/resource/DecimalParser.h"

namespace Pawmark::GameData {

namespace {

using Common::CatGeneType;

// OwnedCat and ReceiveMail carry the gene fields under the same names.
template <typename Cat>
void WriteGene(Cat& cat, int32_t index, int32_t value) {
    switch (static_cast<CatGeneType>(index)) {
        case CatGeneType::GRADE:
            cat._grade = value;
            break;
        case CatGeneType::BREED:
            cat._breed = value;
            break;
        case CatGeneType::BASE_TEXTURE:
            cat._baseTexture = value;
            break;
        case CatGeneType::BASE_COLOR:
            cat._baseColor = value;
            // Both fields take the same number, so a later write to this slot also replaces the
            // acquire count.
            cat._acquireCount = value;
            break;
        case CatGeneType::MAIN_PATTERN:
            cat._mainPatternTexture = value;
            break;
        case CatGeneType::MAIN_PATTERN_COLOR:
            cat._mainPatternColor = value;
            break;
        case CatGeneType::SUB_PATTERN:
            cat._subPatternTexture = value;
            break;
        case CatGeneType::SUB_PATTERN_COLOR:
            cat._subPatternColor = value;
            break;
        case CatGeneType::LEFT_EYE:
            cat._leftEyeTexture = value;
            break;
        // Cats with two eyes alike may send 0 for the right eye.
        case CatGeneType::RIGHT_EYE:
            // The copy is of the left eye held at this moment; a left eye written afterwards does
            // not change the right one.
            cat._rightEyeTexture = value > 0 ? value : cat._leftEyeTexture;
            break;
        case CatGeneType::NATURE:
            cat._nature = value;
            break;
        case CatGeneType::ACCESSARY_1:
            cat._mainAccessary = value;
            break;
        case CatGeneType::ACCESSARY_2:
            cat._subAccessary = value;
            break;
        default:
            break;
    }
}

template <typename Cat>
bool WriteGenes(Cat& cat, const std::vector<std::string>& genes) {
    if (genes.empty()) return false;
    // Slots 0 to 12 are read; pieces from the fourteenth on are neither parsed nor logged.
    for (size_t slot = 0; slot < genes.size() && slot <= 12; ++slot) {
        int32_t value = 0;
        if (!Resource::DecimalParser::TryParseInt32(genes[slot], value)) {
            Engine::Debug::Log("Gene piece " + std::to_string(slot) + " is not a number: \"" + genes[slot] +
                               "\"");
            continue;
        }
        WriteGene(cat, static_cast<int32_t>(slot), value);
    }
    // True means there were pieces, not that they could be read: it is also the result when each
    // of them failed to parse.
    return true;
}

}  // namespace

// "4||7" gives "4", "" and "7", so an empty piece still holds its slot and the later ones do not
// shift. A closing bar adds one empty piece: "4|" gives "4" and "". The pieces own their
// characters and may outlive the text.
std::vector<std::string> CatGenes::SplitGeneText(std::string_view text) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    size_t start = 0;
    while (true) {
        size_t bar = text.find('|', start);
        if (bar == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, bar - start));
        start = bar + 1;
    }
}

void CatGenes::SetGene(OwnedCat& cat, int32_t index, int32_t value) {
    WriteGene(cat, index, value);
}
void CatGenes::SetGene(ReceiveMail& mail, int32_t index, int32_t value) {
    WriteGene(mail, index, value);
}
bool CatGenes::ApplyGenes(OwnedCat& cat, const std::vector<std::string>& genes) {
    return WriteGenes(cat, genes);
}
bool CatGenes::ApplyGenes(ReceiveMail& mail, const std::vector<std::string>& genes) {
    return WriteGenes(mail, genes);
}

}  // namespace Pawmark::GameData
