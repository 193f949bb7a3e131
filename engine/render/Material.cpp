/*
 * Keeps a material's own values by property name, apart from the shader that declares them.
 * Setters accept names the shader does not declare; the float and vector getters look at the
 * material's value first, then at the shader's default, then give zero. Texture scale and offset
 * share one four-part entry per texture. FromJson fills a material through the same setters, and
 * the registered loader feeds it from files, so materials built in code and loaded ones behave
 * alike.
 */
#include "engine/render/Material.h"

#include "engine/base/Debug.h"
#include "engine/base/JsonValue.h"
#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace Engine {

Material::Material(std::shared_ptr<Shader> shader) : _shader(std::move(shader)) {}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    _shader = std::move(shader);
}

// Asks only the shader's declarations: a value stored under an undeclared name does not count.
bool Material::HasProperty(std::string_view name) const {
    return _shader && _shader->FindProperty(name);
}

void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    _textures[name] = std::move(texture);
}

// Null means that no texture was set here; the default texture named in the shader's property is
// not looked up.
std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    auto it = _textures.find(name);
    return it == _textures.end() ? nullptr : it->second;
}

// Colours and vectors share one map, so SetColor and SetVector on the same name overwrite each
// other.
void Material::SetColor(const std::string& name, Color c) {
    _vectors[name] = {c.r, c.g, c.b, c.a};
}

Color Material::GetColor(const std::string& name) const {
    Vector4 v = GetVector(name);
    return {v.x, v.y, v.z, v.w};
}

void Material::SetFloat(const std::string& name, float v) {
    _floats[name] = v;
}

float Material::GetFloat(const std::string& name) const {
    if (auto it = _floats.find(name); it != _floats.end()) return it->second;
    // A float's default sits in x of the declared vector: with "Engine/Toon" and nothing set,
    // _RampBands gives 3.
    const ShaderProperty* p = _shader ? _shader->FindProperty(name) : nullptr;
    return p ? p->defaultValue.x : 0.0f;
}

void Material::SetVector(const std::string& name, Vector4 v) {
    _vectors[name] = v;
}

Vector4 Material::GetVector(const std::string& name) const {
    if (auto it = _vectors.find(name); it != _vectors.end()) return it->second;
    const ShaderProperty* p = _shader ? _shader->FindProperty(name) : nullptr;
    return p ? p->defaultValue : Vector4::zero();
}

void Material::SetTextureScale(const std::string& name, Vector2 scale) {
    // The identity entry is added only if the texture has none, so an offset set earlier survives.
    // After offset (0.5, 0), scale (2, 2) leaves (2, 2, 0.5, 0).
    auto [it, added] = _textureST.try_emplace(name, Vector4(1, 1, 0, 0));
    it->second.x = scale.x;
    it->second.y = scale.y;
}

void Material::SetTextureOffset(const std::string& name, Vector2 offset) {
    auto [it, added] = _textureST.try_emplace(name, Vector4(1, 1, 0, 0));
    it->second.z = offset.x;
    it->second.w = offset.y;
}

Vector2 Material::GetTextureScale(const std::string& name) const {
    auto it = _textureST.find(name);
    return it == _textureST.end() ? Vector2(1, 1) : Vector2(it->second.x, it->second.y);
}

Vector2 Material::GetTextureOffset(const std::string& name) const {
    auto it = _textureST.find(name);
    return it == _textureST.end() ? Vector2(0, 0) : Vector2(it->second.z, it->second.w);
}

int Material::renderQueue() const {
    // A negative queue means that the material has none of its own and follows its shader.
    if (_renderQueue >= 0) return _renderQueue;
    return _shader ? _shader->renderQueue() : ShaderDesc::kGeometryQueue;
}

namespace {
// Takes three or four numbers, with the fourth defaulting to 1, so [1, 0.5, 0] reads as (1, 0.5,
// 0, 1). `out` is written only on success.
bool ReadVector(const JsonValue& v, Vector4& out) {
    if (!v.IsArray() || v.Count() < 3 || v.Count() > 4) return false;
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < v.Count(); ++i) {
        if (!v[i].IsInt() && !v[i].IsLong() && !v[i].IsDouble()) return false;
        c[i] = static_cast<float>(v[i].AsDouble());
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}
bool IsNumber(const JsonValue& v) {
    return v.IsInt() || v.IsLong() || v.IsDouble();
}
}  // namespace

// Gives null only when the shader is missing or unknown. Faults in the properties are logged and
// skipped, and the material is still returned.
std::shared_ptr<Material> Material::FromJson(const JsonValue& json, const std::string& where) {
    if (!json.IsObject() || !json["shader"].IsString()) {
        Debug::LogError("Material " + where + ": expected an object with a \"shader\" name");
        return nullptr;
    }
    auto shader = Shader::Find(json["shader"].AsString());
    if (!shader) {
        Debug::LogError("Material " + where + ": unknown shader \"" + json["shader"].AsString() + "\"");
        return nullptr;
    }
    auto material = std::make_shared<Material>(shader);
    material->SetName(where);
    if (IsNumber(json["renderQueue"])) material->SetRenderQueue(json["renderQueue"].AsInt());
    const JsonValue& props = json["properties"];
    if (!props.IsNone() && !props.IsObject()) {
        Debug::LogError("Material " + where + ": \"properties\" must be an object");
        return material;
    }
    for (const auto& [name, value] : props.IsObject() ? props.Members() : JsonValue::ObjectStorage{}) {
        // Null for an undeclared name, in which case the JSON value's own type picks the setter. A
        // declared property must match its kind.
        const ShaderProperty* declared = shader->FindProperty(name);
        Vector4 v;
        bool isST = name.size() > 3 && name.ends_with("_ST");
        // "_MainTex_ST": [2, 2, 0.5, 0] gives "_MainTex" scale (2, 2) and offset (0.5, 0). It is
        // tested first, since the generic vector branch below would store it under its full name.
        if (isST && ReadVector(value, v)) {
            std::string texture = name.substr(0, name.size() - 3);
            material->SetTextureScale(texture, {v.x, v.y});
            material->SetTextureOffset(texture, {v.z, v.w});
        } else if (value.IsString() && (!declared || declared->kind == ShaderPropertyKind::Texture)) {
            auto texture = Resources::Load<Texture2D>(value.AsString());
            if (!texture) {
                Debug::LogError("Material " + where + ": texture \"" + value.AsString() + "\" for " + name +
                                " not loaded");
                continue;
            }
            material->SetTexture(name, texture);
        } else if (IsNumber(value) && (!declared || declared->kind == ShaderPropertyKind::Float)) {
            material->SetFloat(name, static_cast<float>(value.AsDouble()));
        } else if (ReadVector(value, v) && (!declared || declared->kind == ShaderPropertyKind::Color ||
                                            declared->kind == ShaderPropertyKind::Vector)) {
            material->SetVector(name, v);
        } else {
            Debug::LogError("Material " + where + ": property " + name +
                            " has a value of the wrong kind, skipped");
        }
    }
    return material;
}

void Material::RegisterResourceLoader() {
    Resources::RegisterLoader<Material>({".mat.json"}, [](const std::string& file, const std::string& path) {
        auto text = Files::ReadAll(file);
        auto json = text ? JsonValue::Parse(*text) : std::nullopt;
        if (!json) {
            Debug::LogError("Material " + path + ": not readable JSON");
            // Spelled out as a typed null because both returns of the lambda must deduce the same
            // type.
            return std::shared_ptr<Material>();
        }
        return FromJson(*json, path);
    });
}

}  // namespace Engine
