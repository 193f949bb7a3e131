#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector3.h"

namespace Engine {

enum class LightType { Directional };

// A directional light shining along its object's forward. The backend uses the first enabled one.
// Template fields: "color", "intensity".
class Light : public Component {
public:
    static void RegisterMembers(TypeInfo<Light>& t);

    LightType type() const { return LightType::Directional; }
    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float intensity() const { return _intensity; }
    void SetIntensity(float i) { _intensity = i; }
    // The direction the light travels, in world space.
    Vector3 direction() const;

    // The first enabled light on an active object (null when none).
    static Light* main();

private:
    Color _color{1.0f, 0.96f, 0.9f, 1.0f};
    float _intensity = 1.0f;
};

}  // namespace Engine
