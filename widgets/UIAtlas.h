#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/JsonValue.h"
#include "widgets/UISpriteData.h"

namespace Widgets {

// A sprite atlas resource: "<path>.atlas.json" holding {"texture": "<texture resource path>",
// "sprites": [{"name", "x", "y", "width", "height", "borderLeft", ...}]}. Sprites name their atlas by
// resource path ("Atlases/Common") and are looked up here by name.
class UIAtlas {
public:
    // Nothing (and `error` says why) for a malformed description.
    static std::shared_ptr<UIAtlas> FromJson(const Engine::JsonValue& root, std::string path,
                                             std::string* error = nullptr);
    // Makes Resources::Load<UIAtlas>(path) read ".atlas.json" files (once; later calls do nothing).
    static void RegisterLoader();
    // The cached atlas at a resource path, or null.
    static std::shared_ptr<const UIAtlas> Load(std::string_view path);

    const std::string& path() const { return _path; }
    const std::string& texturePath() const { return _texturePath; }
    const std::vector<UISpriteData>& sprites() const { return _sprites; }
    // Null when the atlas has no sprite of that name.
    const UISpriteData* GetSprite(std::string_view name) const;

private:
    std::string _path;
    std::string _texturePath;
    std::vector<UISpriteData> _sprites;
};

}  // namespace Widgets
