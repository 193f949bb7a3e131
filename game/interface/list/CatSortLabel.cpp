/*
 * Maps a sort index to its Korean label; withPrice matters only for 1, which gives "가격순" with it
 * and "전체" without, like any unlisted index.
 */
#include "game/interface/list/CatSortLabel.h"

namespace Pawmark::Interface {

std::string CatSortLabel::For(int32_t sortIndex, bool withPrice) {
    switch (sortIndex) {
        case 1:
            return withPrice ? "가격순" : "전체";
        case 2:
            return "획득순";
        case 3:
            return "세대순";
        case 4:
            return "등급순";
        case 5:
            return "교배 속도순";
        case 6:
            return "남은 시간순";
        default:
            return "전체";
    }
}

}  // namespace Pawmark::Interface
