/*
 * Turns a JSON description into a list of named sprite rectangles and hooks that into the resource
 * system. Load registers the loader and asks Resources for the atlas; the loader reads and parses
 * the file, and FromJson checks and converts it. Problems are logged by the loader, while direct
 * callers of FromJson get them through its error string.
 */
#include "widgets/UIAtlas.h"

#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/base/Debug.h"
#include "engine/core/Resources.h"

namespace Widgets {

// Fails as a whole: one bad sprite discards the atlas, so callers never see a partly filled one.
// The error pointer may be null.
std::shared_ptr<UIAtlas> UIAtlas::FromJson(const Engine::JsonValue& root, std::string path,
                                           std::string* error) {
    const auto fail = [&](std::string why) -> std::shared_ptr<UIAtlas> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (!root.IsObject()) return fail("an atlas is a JSON object");
    const Engine::JsonValue& sprites = root["sprites"];
    if (!sprites.IsArray()) return fail("an atlas needs a \"sprites\" list");
    auto atlas = std::make_shared<UIAtlas>();
    atlas->_path = std::move(path);
    atlas->_texturePath = root["texture"].AsString();
    // A missing or non-numeric member reads as 0, so borders can be left out. Fractions are cut
    // off: 12.7 becomes 12.
    const auto readInt = [](const Engine::JsonValue& v, const char* name) {
        const Engine::JsonValue& m = v[name];
        return (m.IsInt() || m.IsLong() || m.IsDouble()) ? static_cast<int>(m.AsDouble()) : 0;
    };
    for (size_t i = 0; i < sprites.Count(); ++i) {
        const Engine::JsonValue& s = sprites[i];
        // The message gives the index counted from 0, since there is no name to report.
        if (!s["name"].IsString()) return fail("sprite " + std::to_string(i) + " has no name");
        UISpriteData data;
        data.name = s["name"].AsString();
        data.x = readInt(s, "x");
        data.y = readInt(s, "y");
        data.width = readInt(s, "width");
        data.height = readInt(s, "height");
        data.borderLeft = readInt(s, "borderLeft");
        data.borderRight = readInt(s, "borderRight");
        data.borderTop = readInt(s, "borderTop");
        data.borderBottom = readInt(s, "borderBottom");
        // Zero sizes pass, and positions and borders are taken as they are given.
        if (data.width < 0 || data.height < 0) return fail("sprite " + data.name + " has a negative size");
        atlas->_sprites.push_back(std::move(data));
    }
    return atlas;
}

void UIAtlas::RegisterLoader() {
    // Load calls this every time, possibly from several threads; the flag lets the registration
    // happen once.
    static std::once_flag once;
    std::call_once(once, [] {
        Engine::Resources::RegisterLoader<UIAtlas>(
            {".atlas.json"},
            [](const std::string& file, const std::string& path) -> std::shared_ptr<UIAtlas> {
                // A file that cannot be opened leaves the text empty, so it goes through the same
                // parse check as a damaged one.
                std::ifstream in(file, std::ios::binary);
                std::stringstream text;
                text << in.rdbuf();
                auto json = Engine::JsonValue::Parse(text.str());
                if (!json) {
                    Engine::Debug::LogError("Atlas " + path + " is not valid JSON");
                    return nullptr;
                }
                std::string error;
                auto atlas = FromJson(*json, path, &error);
                if (!atlas) Engine::Debug::LogError("Atlas " + path + ": " + error);
                return atlas;
            });
    });
}

std::shared_ptr<const UIAtlas> UIAtlas::Load(std::string_view path) {
    if (path.empty()) return nullptr;
    // Registering first means callers need no setup step before their first Load.
    RegisterLoader();
    return Engine::Resources::Load<UIAtlas>(path);
}

// A linear search with exact, case-sensitive comparison; of two sprites with the same name, the
// first in the file is found. The pointer refers into the atlas, so keep the atlas alive while
// using it.
const UISpriteData* UIAtlas::GetSprite(std::string_view name) const {
    for (const UISpriteData& s : _sprites)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace Widgets
