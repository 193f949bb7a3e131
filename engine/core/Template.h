#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/JsonValue.h"

namespace Engine {

class GameObject;

// An object template: a checked JSON description of an object tree (see engine/README.md), loaded
// with Resources::Load<Template>("Prefabs/...") from "<root>/Prefabs/....prefab.json".
class Template {
public:
    // Checks the structure; nothing (and `error` says why) when it is not a valid template.
    static std::shared_ptr<Template> FromJson(JsonValue root, std::string path, std::string* error = nullptr);
    static std::shared_ptr<Template> FromText(std::string_view text, std::string path,
                                              std::string* error = nullptr);
    // A template that builds its tree in code (a model library turns a glTF node tree into objects
    // this way). The builder makes the tree under `parent` and returns its root, or null.
    using Builder = std::function<GameObject*(GameObject* parent)>;
    static std::shared_ptr<Template> FromBuilder(Builder builder, std::string path);
    bool isBuilt() const { return static_cast<bool>(_builder); }

    const std::string& path() const { return _path; }
    // The description (a None value for built templates).
    const JsonValue& root() const { return _root; }

    // A new copy of the tree under `parent` (null: a root of the active scene). References inside
    // the template lead to the new copy's objects.
    GameObject* Instantiate(GameObject* parent = nullptr) const;

private:
    Template(JsonValue root, std::string path) : _root(std::move(root)), _path(std::move(path)) {}
    JsonValue _root;
    std::string _path;
    Builder _builder;
};

// Loads (cached) and instantiates the template at a resource path; null and a log line with the
// path when it is missing or malformed.
GameObject* Instantiate(std::string_view templatePath, GameObject* parent = nullptr);

// A copy of a live object tree under `parent` (null: a root of the active scene), with the same
// names, tags, layers, active flags, local transforms and components. Registered fields are copied;
// references to objects inside the original tree lead to their copies, references outside stay.
// Each copied component gets CloneFrom(original), then Awake / OnEnable run as for a template.
GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);

}  // namespace Engine
