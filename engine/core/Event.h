#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Engine {

// A list of callbacks. Add returns an id for Remove; callbacks added or removed while the event is
// being raised take effect from the next Raise.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    int Add(Callback callback) {
        _entries.push_back({++_lastId, std::move(callback)});
        return _lastId;
    }
    void Remove(int id) {
        std::erase_if(_entries, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { _entries.clear(); }
    size_t Count() const { return _entries.size(); }

    void Raise(Args... args) const {
        auto snapshot = _entries;
        for (const Entry& e : snapshot)
            if (e.callback) e.callback(args...);
    }

private:
    struct Entry {
        int id;
        Callback callback;
    };
    std::vector<Entry> _entries;
    int _lastId = 0;
};

}  // namespace Engine
