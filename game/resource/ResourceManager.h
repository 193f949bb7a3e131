#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/math/Color32.h"
#include "game/resource/ContentTables.h"

namespace Pawmark::Resource {

// The one holder of the content tables in the client. It loads the twenty-one tables through the
// engine's resource resolver when it is created and keeps them for the whole run, across scenes.
// Every lookup and economy rule of ContentTables is available on it; colours come as engine colours.
class ResourceManager : public Engine::Component, public ContentTables {
public:
    // The manager: the registered one, else the first found in the scene, else a new object named
    // "ResourceManager". Null while the application is not running and once the manager was destroyed.
    static ResourceManager* Instance();
    // Lets a new world create a manager again after the previous one was torn down (tests, a client
    // that restarts its world).
    static void ForgetDestroyed();

    // Empties the tables (the starter cat excepted) and loads them again from "Contents/".
    bool LoadResource();
    using ContentTables::LoadResource;

    Engine::Color32 GetCatAttrBaseColorColor(int32_t index) const;
    Engine::Color32 GetCatAttrPatternColorColor(int32_t index) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static ResourceManager* s_instance;
    static bool s_destroyed;
};

}  // namespace Pawmark::Resource
