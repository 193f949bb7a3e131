#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

// Base of the assets a backend keeps GPU copies of (textures, meshes, shaders). Each has an id that
// is never reused and a version that changes whenever its data does, so a backend uploads lazily and
// refreshes only what changed. When an asset goes, its id is queued so that the backend frees the
// GPU objects on its own thread (assets may die on any thread, GL calls may not).
class RenderAsset {
public:
    RenderAsset();
    RenderAsset(const RenderAsset& other);
    RenderAsset& operator=(const RenderAsset& other);
    virtual ~RenderAsset();

    uint64_t assetId() const { return _assetId; }
    uint64_t version() const { return _version; }

    // Ids of assets destroyed since the last call; the backend frees what it made for them.
    static std::vector<uint64_t> TakeReleasedIds();

protected:
    // Marks the data as changed.
    void Touch() { ++_version; }

private:
    uint64_t _assetId;
    uint64_t _version = 1;
};

}  // namespace Engine
