#include "game/controller/CatListSorter.h"

#include "game/controller/CompareAcquire.h"
#include "game/controller/CompareCrossBreedRemainTime.h"
#include "game/controller/CompareCrossBreedSpeed.h"
#include "game/controller/CompareCrossBreedWatingTime.h"
#include "game/controller/CompareGen.h"
#include "game/controller/CompareGrade.h"
#include "game/controller/ComparePrice.h"

namespace Pawmark::Controller {

using Common::CatSort;

std::unique_ptr<Utils::ICatComparer> CatListSorter::GetComparer(CatSortList list, CatSort sort,
                                                                Helper::DateTime now) {
    // The market lists sort ALL by price; the lists of own cats by serial. Only the care list sorts
    // REMAIN_TIME by the breeding wait, every other list by the time left of the offer.
    const bool marketList = list == CatSortList::PETSHOP_MY_CAT || list == CatSortList::PETSHOP_USER_CAT ||
                            list == CatSortList::CROSSBREED_MY_CAT ||
                            list == CatSortList::CROSSBREED_USER_CAT;
    switch (sort) {
        case CatSort::ALL:
            if (marketList) return std::make_unique<Utils::ComparePrice>();
            return std::make_unique<Utils::CompareAcquire>();
        case CatSort::ACQUIRE:
            return std::make_unique<Utils::CompareAcquire>();
        case CatSort::GEN:
            return std::make_unique<Utils::CompareGen>();
        case CatSort::GRADE:
            return std::make_unique<Utils::CompareGrade>();
        case CatSort::CROSSBREED_SPEED:
            return std::make_unique<Utils::CompareCrossBreedSpeed>();
        case CatSort::REMAIN_TIME:
            if (list == CatSortList::CARE_CAT)
                return std::make_unique<Utils::CompareCrossBreedWatingTime>(now);
            return std::make_unique<Utils::CompareCrossBreedRemainTime>(now);
    }
    return nullptr;
}

}  // namespace Pawmark::Controller
