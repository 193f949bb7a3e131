#include "game/controller/CatGeneticInfo.h"

namespace Pawmark::Controller {

namespace {

template <typename Cat>
CatGeneticInfo GenesOf(const Cat& cat) {
    CatGeneticInfo info;
    info._grade = cat._grade;
    info._breed = cat._breed;
    info._baseTexture = cat._baseTexture;
    info._baseColor = cat._baseColor;
    info._mainPatternTexture = cat._mainPatternTexture;
    info._mainPatternColor = cat._mainPatternColor;
    info._subPatternTexture = cat._subPatternTexture;
    info._subPatternColor = cat._subPatternColor;
    info._rightEyeTexture = cat._rightEyeTexture;
    info._leftEyeTexture = cat._leftEyeTexture;
    info._eyeColor = cat._eyeColor;
    info._mainAccessary = cat._mainAccessary;
    info._subAccessary = cat._subAccessary;
    return info;
}

CatGeneticInfo GenesOrZero(const GameData::OwnedCat* cat) { return cat != nullptr ? GenesOf(*cat) : CatGeneticInfo{}; }

}  // namespace

CatGeneticInfo CatGeneticInfo::FromCat(const GameData::OwnedCat& cat) { return GenesOf(cat); }
CatGeneticInfo CatGeneticInfo::FromMail(const GameData::ReceiveMail& mail) { return GenesOf(mail); }

CatGeneticInfo CatGeneticInfo::Find(const GameData::PlayerState& state, int32_t serial, Common::ListCatType catType) {
    using Common::ListCatType;
    switch (catType) {
        case ListCatType::MY_CAT: return GenesOrZero(state.GetOwnedCatWithSerial(serial));
        case ListCatType::CROSSBREED_CAT: return GenesOrZero(state.GetCrossBreedCatWithSerial(serial));
        case ListCatType::PETSHOP_MY_CAT: return GenesOrZero(state.GetPetShopMyCatWithSerial(serial));
        case ListCatType::PETSHOP_USER_CAT: return GenesOrZero(state.GetPetShopUserCatWithSerial(serial));
        case ListCatType::MAIL_CAT: {
            const GameData::ReceiveMail* mail = state.GetReceiveMailWithSerial(serial);
            return mail != nullptr ? GenesOf(*mail) : CatGeneticInfo{};
        }
        case ListCatType::PEDIGREE_MAIN_CAT: return GenesOrZero(state.GetPedigreeMainCatInfo());
        case ListCatType::PEDIGREE_CHILD_CAT: return GenesOrZero(state.GetPedigreeChildCatWithSerial(serial));
    }
    return CatGeneticInfo{};
}

}  // namespace Pawmark::Controller
