#pragma once

// Engine-internal: checks object descriptions and builds object trees from them (templates and
// scenes share the format). Not for game code.

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/JsonValue.h"

namespace Engine {

class GameObject;

class TemplateBuilder {
public:
    // Checks one object description (and the templates it names); false with a reason otherwise.
    static bool ValidateObject(const JsonValue& node, std::string& error, int depth = 0);
    // Checks a scene: {"name": ..., "objects": [object, ...]}.
    static bool ValidateScene(const JsonValue& scene, std::string& error);

    // Builds a checked template under `parent`, sets fields, then runs Awake / OnEnable.
    static GameObject* BuildTemplate(const JsonValue& node, std::string_view sourcePath, GameObject* parent);
    // Builds the root objects of a checked scene, sets fields, then runs Awake / OnEnable.
    static std::vector<GameObject*> BuildScene(const JsonValue& scene, std::string_view sourcePath);
};

}  // namespace Engine
