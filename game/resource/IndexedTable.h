#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Pawmark::Resource {

// Records of one content table keyed by their "index": iteration follows the order in which the
// rows were added (file order), lookups by index are hashed. Rows are only ever added.
template <typename Record>
class IndexedTable {
public:
    using const_iterator = typename std::vector<Record>::const_iterator;

    // Adds a row under its index; false (nothing added) when the index is already taken.
    bool Add(int32_t index, Record record) {
        if (_positions.contains(index)) return false;
        _positions.emplace(index, _records.size());
        _records.push_back(std::move(record));
        return true;
    }

    const Record* Find(int32_t index) const {
        auto found = _positions.find(index);
        return found == _positions.end() ? nullptr : &_records[found->second];
    }

    bool Contains(int32_t index) const { return _positions.contains(index); }
    size_t Count() const { return _records.size(); }
    bool Empty() const { return _records.empty(); }
    void Clear() {
        _records.clear();
        _positions.clear();
    }

    const std::vector<Record>& Records() const { return _records; }
    const_iterator begin() const { return _records.begin(); }
    const_iterator end() const { return _records.end(); }

private:
    std::vector<Record> _records;
    std::unordered_map<int32_t, size_t> _positions;
};

}  // namespace Pawmark::Resource
