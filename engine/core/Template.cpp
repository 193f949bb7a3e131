/*
 * Creates object trees from templates of two kinds: validated JSON built by TemplateBuilder, or a
 * builder function. FromText parses and passes on to FromJson, which refuses a bad structure, so
 * Instantiate builds from JSON already checked. The free Instantiate loads by path first and
 * returns null when that fails.
 */
#include "engine/core/Template.h"

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/TemplateBuilder.h"

namespace Engine {

std::shared_ptr<Template> Template::FromJson(JsonValue root, std::string path, std::string* error) {
    std::string reason;
    if (!TemplateBuilder::ValidateObject(root, reason)) {
        if (error) *error = reason;
        return nullptr;
    }
    // make_shared can't reach the private constructor, hence the plain new.
    return std::shared_ptr<Template>(new Template(std::move(root), std::move(path)));
}

std::shared_ptr<Template> Template::FromText(std::string_view text, std::string path, std::string* error) {
    auto parsed = JsonValue::Parse(text);
    if (!parsed) {
        if (error) *error = "not valid JSON";
        return nullptr;
    }
    return FromJson(std::move(*parsed), std::move(path), error);
}

std::shared_ptr<Template> Template::FromBuilder(Builder builder, std::string path) {
    // An empty builder is refused, because Instantiate tells the two kinds apart by whether
    // _builder is set.
    if (!builder) return nullptr;
    auto t = std::shared_ptr<Template>(new Template(JsonValue(), std::move(path)));
    t->_builder = std::move(builder);
    return t;
}

GameObject* Template::Instantiate(GameObject* parent) const {
    if (_builder) {
        GameObject* root = _builder(parent);
        if (!root) Debug::LogError("Template \"" + _path + "\" could not be built; nothing was created");
        return root;
    }
    return TemplateBuilder::BuildTemplate(_root, _path, parent);
}

GameObject* Instantiate(std::string_view templatePath, GameObject* parent) {
    auto t = Resources::Load<Template>(templatePath);
    if (!t) {
        Debug::LogError("Instantiate: the template \"" + std::string(templatePath) +
                        "\" is missing or malformed");
        return nullptr;
    }
    return t->Instantiate(parent);
}

}  // namespace Engine
