#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/gamedata/OwnedCat.h"

namespace Pawmark::GameData {

// Cats by serial, iterated in the order they were added. Records stay at the same address while they
// are in the dictionary.
class CatDictionary {
public:
    using Storage = std::vector<std::unique_ptr<OwnedCat>>;

    // Adds the cat under its serial. A serial already held keeps its place and takes the new record.
    OwnedCat& Add(std::unique_ptr<OwnedCat> cat);
    OwnedCat* Find(int32_t serial) const;
    bool Contains(int32_t serial) const { return Find(serial) != nullptr; }
    bool Remove(int32_t serial);
    void Clear() { _cats.clear(); }
    size_t Count() const { return _cats.size(); }
    bool Empty() const { return _cats.empty(); }

    Storage::const_iterator begin() const { return _cats.begin(); }
    Storage::const_iterator end() const { return _cats.end(); }

private:
    Storage _cats;
};

}  // namespace Pawmark::GameData
