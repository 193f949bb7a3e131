#pragma once

#include <algorithm>
#include <memory>

#include "game/common/CatSort.h"
#include "game/controller/CatSortList.h"
#include "game/controller/ICatComparer.h"
#include "game/gamedata/OwnedCat.h"
#include "game/helper/DateTime.h"

namespace Pawmark::Controller {

// Which comparer each cat list uses for each sort choice, and the sort itself: ascending by the
// comparer, then the whole list reversed when descending. The sort is not stable.
class CatListSorter {
public:
    // The comparer of that list and sort choice, or null for a sort value outside 1 to 6. The two
    // remaining-time comparers measure against `now`.
    static std::unique_ptr<Utils::ICatComparer> GetComparer(CatSortList list, Common::CatSort sort,
                                                            Helper::DateTime now = Helper::DateTime::Now());

    // Sorts any sequence whose elements lead to an OwnedCat (unique_ptr, raw pointer). A sort value
    // outside 1 to 6 leaves the order as it is, but a descending list is still reversed.
    template <typename Sequence>
    static void Sort(Sequence& cats, CatSortList list, Common::CatSort sort, bool ascending) {
        std::unique_ptr<Utils::ICatComparer> comparer = GetComparer(list, sort);
        if (comparer) {
            std::sort(cats.begin(), cats.end(),
                      [&comparer](const auto& x, const auto& y) { return comparer->Compare(*x, *y) < 0; });
        }
        if (!ascending) std::reverse(cats.begin(), cats.end());
    }
};

}  // namespace Pawmark::Controller
