/*
 * Keeps cat records in a vector of owning pointers and finds them by a linear search on the serial
 * stored in each record.
 */
#include "game/gamedata/CatDictionary.h"

#include <algorithm>

namespace Pawmark::GameData {

OwnedCat& CatDictionary::Add(std::unique_ptr<OwnedCat> cat) {
    const int32_t serial = cat->_serial;
    for (std::unique_ptr<OwnedCat>& held : _cats) {
        if (held->_serial == serial) {
            // Assigning destroys the old record, so pointers from an earlier Find of this serial
            // dangle afterwards.
            held = std::move(cat);
            return *held;
        }
    }
    _cats.push_back(std::move(cat));
    return *_cats.back();
}

OwnedCat* CatDictionary::Find(int32_t serial) const {
    for (const std::unique_ptr<OwnedCat>& cat : _cats) {
        if (cat->_serial == serial) return cat.get();
    }
    return nullptr;
}

bool CatDictionary::Remove(int32_t serial) {
    auto found = std::find_if(_cats.begin(), _cats.end(), [serial](const std::unique_ptr<OwnedCat>& cat) {
        return cat->_serial == serial;
    });
    if (found == _cats.end()) return false;
    // Later entries move down one place, which keeps their order.
    _cats.erase(found);
    return true;
}

}  // namespace Pawmark::GameData
