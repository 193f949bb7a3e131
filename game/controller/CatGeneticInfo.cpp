/*
 * Copies the gene fields of a cat, wherever it is stored, into a standalone value. Find picks the
 * lookup in the player state by list type, and the shared helpers turn its result into genes, or
 * into zeros when nothing was found.
 */
#include "game/controller/CatGeneticInfo.h"

namespace Pawmark::Controller {

namespace {

CatGeneticInfo GenesOf(const GameData::CatGeneFields& cat) {
    CatGeneticInfo info;
    info.SetGeneFields(cat);
    return info;
}

// Each lookup result converts to a pointer to the shared gene base, and a null one stays null, so
// one check here serves every list.
CatGeneticInfo GenesOrZero(const GameData::CatGeneFields* cat) {
    return cat != nullptr ? GenesOf(*cat) : CatGeneticInfo{};
}

}  // namespace

CatGeneticInfo CatGeneticInfo::FromCat(const GameData::OwnedCat& cat) {
    return GenesOf(cat);
}
CatGeneticInfo CatGeneticInfo::FromMail(const GameData::ReceiveMail& mail) {
    return GenesOf(mail);
}

CatGeneticInfo CatGeneticInfo::Find(const GameData::PlayerState& state, int32_t serial,
                                    Common::ListCatType catType) {
    using Common::ListCatType;
    switch (catType) {
        case ListCatType::MY_CAT:
            return GenesOrZero(state.GetOwnedCatWithSerial(serial));
        case ListCatType::CROSSBREED_CAT:
            return GenesOrZero(state.GetCrossBreedCatWithSerial(serial));
        case ListCatType::PETSHOP_MY_CAT:
            return GenesOrZero(state.GetPetShopMyCatWithSerial(serial));
        case ListCatType::PETSHOP_USER_CAT:
            return GenesOrZero(state.GetPetShopUserCatWithSerial(serial));
        case ListCatType::MAIL_CAT:
            return GenesOrZero(state.GetReceiveMailWithSerial(serial));
        case ListCatType::PEDIGREE_MAIN_CAT:
            return GenesOrZero(state.GetPedigreeMainCatInfo());
        case ListCatType::PEDIGREE_CHILD_CAT:
            return GenesOrZero(state.GetPedigreeChildCatWithSerial(serial));
    }
    // Reached only by a value that matches no case above.
    return CatGeneticInfo{};
}

}  // namespace Pawmark::Controller
