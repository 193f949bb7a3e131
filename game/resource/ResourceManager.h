#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/math/Color32.h"
#include "game/common/Manager.h"
#include "game/resource/ContentTables.h"

namespace Pawmark::Resource {

// The one holder of the content tables in the client. It loads the twenty-one tables through the
// engine's resource resolver when it is created and keeps them for the whole run, across scenes.
// Every lookup and economy rule of ContentTables is available on it; colours come as engine colours.
class ResourceManager : public Common::Manager<ResourceManager>, public ContentTables {
public:
    // The manager (Common::Manager): created on first use as an object "ResourceManager" and kept across
    // scenes.
    static constexpr const char* kObjectName = "ResourceManager";

    // Empties the tables (the starter cat excepted) and loads them again from "Contents/".
    bool LoadResource();
    using ContentTables::LoadResource;

    Engine::Color32 GetCatAttrBaseColorColor(int32_t index) const;
    Engine::Color32 GetCatAttrPatternColorColor(int32_t index) const;

protected:
    void Awake() override;
};

}  // namespace Pawmark::Resource
