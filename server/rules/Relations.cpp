/*
 * Collects kin into a set, which drops duplicates and sorts the serials. With father 3, mother 4,
 * a paternal grandfather 1, a half-sibling 9 and a child 12, cat 7 gives 1, 3, 4, 7, 9, 12.
 */
#include "server/rules/Relations.h"

#include <set>

#include "server/store/Store.h"

namespace PawmarkServer {

std::vector<int32_t> NearRelations(StoreTransaction& tx, const Cat& cat) {
    std::set<int32_t> kin{cat.serial};
    for (const int32_t parent : {cat.father, cat.mother}) {
        // Serial 0 means no recorded parent; looking it up would make all parentless cats
        // siblings.
        if (parent == 0) continue;
        kin.insert(parent);
        if (const auto parentCat = tx.GetCat(parent)) {
            if (parentCat->father != 0) kin.insert(parentCat->father);
            if (parentCat->mother != 0) kin.insert(parentCat->mother);
        }
        // Runs even when the parent's own record is gone, so siblings are still found.
        for (const auto& sibling : tx.ChildrenOf(parent)) kin.insert(sibling.serial);
    }
    for (const auto& child : tx.ChildrenOf(cat.serial)) kin.insert(child.serial);
    return {kin.begin(), kin.end()};
}

}  // namespace PawmarkServer
