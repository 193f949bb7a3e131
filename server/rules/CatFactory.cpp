/*
 * Creates cats with a fresh serial and a gene string, either drawn from the content tables or
 * mixed from two parents. Both makers fill a Genes array slot by slot, decide the grade apart from
 * the other slots, and let a purebred overwrite its slots last. Purebreds are limited: the number
 * issued per kind is kept in the transaction and compared with the row's count before another is
 * made. Serials and issued numbers are taken at once, but storing the returned cat is up to the
 * caller.
 */
#include "server/rules/CatFactory.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "game/common/Grade.h"
#include "server/config/ServerConfig.h"
#include "server/rules/Economy.h"
#include "server/rules/GameRandom.h"
#include "server/store/Store.h"

namespace PawmarkServer {
namespace {

using Pawmark::Common::CatGeneType;
using Pawmark::Common::Grade;

using enum CatGeneType;

// The place of a slot in Genes.
constexpr size_t Slot(CatGeneType type) {
    return static_cast<size_t>(type);
}
constexpr int32_t GRADE_A = static_cast<int32_t>(Grade::A);
constexpr int32_t GRADE_S = static_cast<int32_t>(Grade::S);

// The content table a gene slot indexes.
const std::vector<int32_t>& SlotTable(const Economy& economy, size_t slot) {
    switch (static_cast<CatGeneType>(slot)) {
        case BREED:
            return economy.FurIndexes();
        case BASE_TEXTURE:
        case MAIN_PATTERN:
        case SUB_PATTERN:
            return economy.PatternIndexes();
        case BASE_COLOR:
            return economy.BaseColorIndexes();
        case MAIN_PATTERN_COLOR:
        case SUB_PATTERN_COLOR:
            return economy.PatternColorIndexes();
        case LEFT_EYE:
        case RIGHT_EYE:
            return economy.EyeIndexes();
        case NATURE:
            return economy.PersonalityIndexes();
        default:
            return economy.AccessoryIndexes();
    }
}

int32_t DrawRow(RuleContext& ctx, size_t slot) {
    const auto& table = SlotTable(ctx.economy, slot);
    // Below needs at least one row to choose from, so an empty table gives 0.
    if (table.empty()) return 0;
    return table[ctx.random.Below(table.size())];
}

// A purebred kind that still has copies to give, drawn uniformly; nothing when all are used up.
const PurebredRow* DrawPurebredKind(RuleContext& ctx) {
    // Holds pointers into the economy's own list, which must stay unchanged while the result is in
    // use.
    std::vector<const PurebredRow*> open;
    for (const auto& row : ctx.economy.Purebreds()) {
        if (ctx.tx.PurebredIssued(row.index) < row.count) open.push_back(&row);
    }
    if (open.empty()) return nullptr;
    return open[ctx.random.Below(open.size())];
}

const PurebredRow* FindPurebred(const Economy& economy, int32_t kind) {
    for (const auto& row : economy.Purebreds()) {
        if (row.index == kind) return &row;
    }
    return nullptr;
}

// Turns genes into a purebred of the kind: its own pattern, eyes and personality, its kind and number.
void MakePurebred(RuleContext& ctx, Genes& genes, const PurebredRow& row) {
    // Numbers run from 1 within a kind: with 7 issued, this cat is number 8. The row's count is
    // not checked here, so callers must first make sure that a copy is left.
    const int32_t number = ctx.tx.PurebredIssued(row.index) + 1;
    ctx.tx.SetPurebredIssued(row.index, number);
    genes[Slot(GRADE)] = GRADE_S;
    // For a purebred this slot and BASE_COLOR hold the kind and the copy number instead of table
    // rows.
    genes[Slot(BASE_TEXTURE)] = row.index;
    genes[Slot(BASE_COLOR)] = number;
    genes[Slot(MAIN_PATTERN)] = row.pattern;
    genes[Slot(LEFT_EYE)] = row.eyeColorL;
    genes[Slot(RIGHT_EYE)] = row.eyeColorR;
    genes[Slot(NATURE)] = row.personality;
}

Cat NewCatShell(RuleContext& ctx, const std::string& owner, int32_t generation) {
    Cat cat;
    cat.serial = static_cast<int32_t>(ctx.tx.NextSequence("cat"));
    cat.owner = owner;
    cat.generation = generation;
    cat.satiety = BasicConstants::CAT_SATIETY_MAX;
    cat.lastFeedTime = ctx.now;
    cat.cooltimeIndex = CatFactory::CooldownRowFor(ctx, generation);
    return cat;
}

}  // namespace

int32_t CatFactory::CooldownRowFor(const RuleContext& ctx, int32_t generation) {
    // Two generations share a row: 0 and 1 start on row 1, and 5 starts on 1 + 5 / 2 = 3.
    // Generations past the table use its last row; with no rows nothing is capped.
    const int32_t row = 1 + generation / 2;
    const int32_t rows = ctx.economy.BreedCooldownRowCount();
    return rows > 0 ? std::min(rows, row) : row;
}

Cat CatFactory::NewBoxCat(RuleContext& ctx, const std::string& owner) {
    Genes genes{};
    for (size_t slot = Slot(BREED); slot < GENE_SLOT_COUNT; ++slot) genes[slot] = DrawRow(ctx, slot);
    const auto roll = static_cast<int>(ctx.random.Below(100));
    int32_t grade = 1;
    // The shares add up to limits of 40, 70, 88, 98 and 100, so a roll of 75 passes the first two
    // and gives grade 3. The Grade values must therefore run from 1 to 5 in the order of
    // kGradeShares.
    for (int share = 0, limit = 0; share < 5; ++share) {
        limit += kGradeShares[share];
        if (roll < limit) {
            grade = share + 1;
            break;
        }
    }
    genes[Slot(GRADE)] = grade;
    if (grade == GRADE_S) {
        if (const PurebredRow* row = DrawPurebredKind(ctx)) {
            MakePurebred(ctx, genes, *row);
        } else {
            genes[Slot(GRADE)] = GRADE_A;  // every purebred copy has been given out
        }
    }
    Cat cat = NewCatShell(ctx, owner, 0);
    cat.genes = FormatGenes(genes);
    return cat;
}

Cat CatFactory::NewKitten(RuleContext& ctx, const std::string& owner, const Cat& first, const Cat& second) {
    const Genes a = ParseGenes(first.genes);
    const Genes b = ParseGenes(second.genes);
    const bool pickFirstGrade = ctx.random.Below(2) == 0;
    int32_t grade = pickFirstGrade ? a[Slot(GRADE)] : b[Slot(GRADE)];
    const PurebredRow* purebred = nullptr;
    // A purebred grade is passed on only when both parents are purebreds of one kind with a copy
    // left; otherwise the kitten gets grade A. Kind 3 with kind 4 therefore gives no purebred.
    if (grade >= GRADE_S) {
        const bool sameKind = a[Slot(GRADE)] == GRADE_S && b[Slot(GRADE)] == GRADE_S &&
                              a[Slot(BASE_TEXTURE)] == b[Slot(BASE_TEXTURE)];
        purebred = sameKind ? FindPurebred(ctx.economy, a[Slot(BASE_TEXTURE)]) : nullptr;
        if (purebred != nullptr && ctx.tx.PurebredIssued(purebred->index) >= purebred->count)
            purebred = nullptr;
        if (purebred == nullptr) grade = GRADE_A;
    }
    Genes genes{};
    genes[Slot(GRADE)] = grade;
    // GRADE must lie before BREED in the enum, or this loop would overwrite the grade just set.
    for (size_t slot = Slot(BREED); slot < GENE_SLOT_COUNT; ++slot) {
        const bool fromFirst = ctx.random.Below(2) == 0;
        const Genes& parent = fromFirst ? a : b;
        const bool parentPurebred = parent[Slot(GRADE)] == GRADE_S;
        // A purebred's kind and number are no pattern or colour rows: another cat draws those afresh.
        const bool purebredOnly = parentPurebred && (slot == Slot(BASE_TEXTURE) || slot == Slot(BASE_COLOR));
        genes[slot] = parent[slot];
        // Other slots have a 5 percent chance of a fresh draw, which can still land on the
        // parent's value.
        if (purebredOnly || ctx.random.Chance(kMutationChance)) genes[slot] = DrawRow(ctx, slot);
    }
    // Must follow the loop, whose inherited values would otherwise replace the new kind and
    // number.
    if (purebred != nullptr) MakePurebred(ctx, genes, *purebred);
    Cat kitten = NewCatShell(ctx, owner, std::max(first.generation, second.generation) + 1);
    kitten.genes = FormatGenes(genes);
    kitten.father = first.serial;
    kitten.mother = second.serial;
    // An end of 0 means grown, so a configured growth time of 0 or less makes the kitten an adult
    // at once.
    kitten.growthEnd = ctx.config.growthSeconds > 0 ? ctx.now + ctx.config.growthSeconds : 0;
    return kitten;
}

Genes CatFactory::ParseGenes(const std::string& text) {
    Genes genes{};
    std::stringstream stream(text);
    std::string piece;
    // Pieces beyond the last slot are ignored, and slots without a piece keep their 0: "3||x|7"
    // starts with 3, 0, 0, 7.
    for (size_t slot = 0; slot < GENE_SLOT_COUNT && std::getline(stream, piece, '|'); ++slot) {
        genes[slot] = static_cast<int32_t>(std::strtol(piece.c_str(), nullptr, 10));
    }
    return genes;
}

std::string CatFactory::FormatGenes(const Genes& genes) {
    std::string text;
    for (size_t slot = 0; slot < GENE_SLOT_COUNT; ++slot) {
        if (slot > 0) text += '|';
        text += std::to_string(genes[slot]);
    }
    return text;
}

}  // namespace PawmarkServer
