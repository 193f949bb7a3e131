/*
 * Hands out asset ids from an atomic counter and queues the id of each destroyed asset under a
 * mutex until TakeReleasedIds collects it.
 */
#include "engine/render/RenderAsset.h"

#include <atomic>
#include <mutex>

namespace Engine {

namespace {
std::atomic<uint64_t> nextAssetId{1};

struct ReleasedIds {
    std::mutex mutex;
    std::vector<uint64_t> ids;
};
ReleasedIds& Released() {
    static ReleasedIds* r = new ReleasedIds();
    return *r;
}
}  // namespace

RenderAsset::RenderAsset() : _assetId(nextAssetId++) {}

// A copy is a new asset with its own GPU copy.
RenderAsset::RenderAsset(const RenderAsset&) : _assetId(nextAssetId++) {}

// Keeps its own id, since the object is still the same asset, but its contents are being replaced,
// so the version goes up.
RenderAsset& RenderAsset::operator=(const RenderAsset&) {
    Touch();
    return *this;
}

RenderAsset::~RenderAsset() {
    auto& r = Released();
    std::lock_guard lock(r.mutex);
    r.ids.push_back(_assetId);
}

std::vector<uint64_t> RenderAsset::TakeReleasedIds() {
    auto& r = Released();
    std::lock_guard lock(r.mutex);
    std::vector<uint64_t> out;
    // The swap empties the queue, so each id is handed out once.
    out.swap(r.ids);
    return out;
}

}  // namespace Engine
