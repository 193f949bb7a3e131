#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/common/CatGeneType.h"

#include "server/rules/RuleContext.h"
#include "server/store/Records.h"

namespace PawmarkServer {

// One number per CatGeneType slot, in slot order.
constexpr size_t GENE_SLOT_COUNT = Pawmark::Common::EnumTraits<Pawmark::Common::CatGeneType>::entries.size();
using Genes = std::array<int32_t, GENE_SLOT_COUNT>;

// Makes new cats: box cats drawn from the tables, kittens inherited from two parents.
class CatFactory {
public:
    // Grade shares of a box cat, in percent: D 40, C 30, B 18, A 10, S 2.
    static constexpr int kGradeShares[5] = {40, 30, 18, 10, 2};
    static constexpr double kMutationChance = 0.05;

    // A new adult generation-0 cat with the next serial, owned by owner.
    static Cat NewBoxCat(RuleContext& ctx, const std::string& owner);
    // A new kitten of the two parents, owned by owner.
    static Cat NewKitten(RuleContext& ctx, const std::string& owner, const Cat& first, const Cat& second);

    static Genes ParseGenes(const std::string& text);  // missing or bad pieces read as 0
    static std::string FormatGenes(const Genes& genes);
    // The breeding cooldown row of a cat of this generation.
    static int32_t CooldownRowFor(const RuleContext& ctx, int32_t generation);
};

}  // namespace PawmarkServer
