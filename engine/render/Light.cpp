#include "engine/render/Light.h"

#include "engine/core/SceneManager.h"
#include "engine/core/TypeInfo.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(Light)

void Light::RegisterMembers(TypeInfo<Light>& t) {
    t.Field("color", &Light::_color).Field("intensity", &Light::_intensity);
}

Vector3 Light::direction() const {
    return transform().forward();
}

Light* Light::main() {
    auto lights = SceneManager::FindObjectsOfType<Light>();
    return lights.empty() ? nullptr : lights.front();
}

}  // namespace Engine
