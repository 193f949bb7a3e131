/*
 * Keeps a process-wide list of named sources, sorted when they are added so that Collect only has
 * to walk it. A mutex guards the list, but the callbacks run on copies after it is released.
 */
#include "engine/render/Overlay.h"

#include <algorithm>
#include <mutex>

namespace Engine {

namespace {
struct Entry {
    std::string name;
    Overlay::Source source;
    int order;
};
struct Sources {
    std::mutex mutex;
    std::vector<Entry> entries;  // kept sorted by order, stable
};
Sources& TheSources() {
    // Never deleted, so it stays usable while other statics are destroyed at exit.
    static Sources* s = new Sources();
    return *s;
}
}  // namespace

void Overlay::AddSource(std::string name, Source source, int order) {
    auto& s = TheSources();
    std::lock_guard lock(s.mutex);
    // Erased before the search, so a replaced source moves behind the others of its new order.
    std::erase_if(s.entries, [&](const Entry& e) { return e.name == name; });
    // Finds the first entry with a greater order: adding 0 to orders 0, 0, 5 inserts at index 2.
    auto at = std::upper_bound(s.entries.begin(), s.entries.end(), order,
                               [](int o, const Entry& e) { return o < e.order; });
    s.entries.insert(at, Entry{std::move(name), std::move(source), order});
}

void Overlay::RemoveSource(const std::string& name) {
    auto& s = TheSources();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.entries, [&](const Entry& e) { return e.name == name; });
}

bool Overlay::HasSource(const std::string& name) {
    auto& s = TheSources();
    std::lock_guard lock(s.mutex);
    return std::any_of(s.entries.begin(), s.entries.end(), [&](const Entry& e) { return e.name == name; });
}

void Overlay::Collect(std::vector<OverlayBatch>& out) {
    out.clear();
    std::vector<Source> sources;
    {
        auto& s = TheSources();
        std::lock_guard lock(s.mutex);
        // A source removed during this pass may still be called once; one added waits for the next
        // Collect.
        for (const Entry& e : s.entries) sources.push_back(e.source);
    }
    // Called outside the lock so a source may add or remove sources.
    for (const Source& source : sources)
        if (source) source(out);
}

}  // namespace Engine
