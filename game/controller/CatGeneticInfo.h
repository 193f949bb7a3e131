#pragma once

#include <cstdint>

#include "game/common/ListCatType.h"
#include "game/gamedata/CatGeneFields.h"
#include "game/gamedata/OwnedCat.h"
#include "game/gamedata/PlayerState.h"
#include "game/gamedata/ReceiveMail.h"

namespace Pawmark::Controller {

// The gene block of one cat as one value: what the model recipe draws from (the personality is not
// part of it). All zero for a cat that was not found.
struct CatGeneticInfo : GameData::CatGeneFields {
    static CatGeneticInfo FromCat(const GameData::OwnedCat& cat);
    static CatGeneticInfo FromMail(const GameData::ReceiveMail& mail);
    // The gene block of the cat that catType and serial name in the player state: own cats, the
    // market lists, a received mail's cat (serial is the mail's index), the pedigree cat (serial not
    // used) or a pedigree relative. All zero when there is no such cat or catType is another value.
    static CatGeneticInfo Find(const GameData::PlayerState& state, int32_t serial,
                               Common::ListCatType catType);

    bool operator==(const CatGeneticInfo& other) const { return SameGeneFields(other); }
};

}  // namespace Pawmark::Controller
