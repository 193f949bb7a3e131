#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector4.h"

namespace Engine {

class JsonValue;
class Shader;
class Texture;

// A shader with values for its properties. Copy it to make an instance. Setting a property the
// shader does not declare keeps the value (Get returns it) but the draw ignores it. Unset
// properties read as the shader's defaults.
class Material {
public:
    explicit Material(std::shared_ptr<Shader> shader);

    const std::shared_ptr<Shader>& shader() const { return _shader; }
    // Keeps every value set so far.
    void SetShader(std::shared_ptr<Shader> shader);
    bool HasProperty(std::string_view name) const;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    void SetColor(const std::string& name, Color c);
    Color GetColor(const std::string& name) const;
    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;
    void SetVector(const std::string& name, Vector4 v);
    Vector4 GetVector(const std::string& name) const;
    // Tiling and offset of a texture property (uniform "<name>_ST" = scale.xy, offset.xy).
    void SetTextureScale(const std::string& name, Vector2 scale);
    void SetTextureOffset(const std::string& name, Vector2 offset);
    Vector2 GetTextureScale(const std::string& name) const;
    Vector2 GetTextureOffset(const std::string& name) const;

    // "_MainTex" and "_Color".
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(Vector2 s) { SetTextureScale("_MainTex", s); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }

    // The shader's queue unless set (-1 = from the shader).
    int renderQueue() const;
    void SetRenderQueue(int queue) { _renderQueue = queue; }

    // Values that were set, for the backend (and for copying).
    const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& textures() const { return _textures; }
    const std::map<std::string, Vector4, std::less<>>& vectors() const { return _vectors; }
    const std::map<std::string, float, std::less<>>& floats() const { return _floats; }
    const std::map<std::string, Vector4, std::less<>>& textureST() const { return _textureST; }

    // A material described in JSON: {"shader": "Engine/Toon", "renderQueue": 2000, "properties":
    // {"_Color": [1, 0.8, 0.6, 1], "_MainTex": "Textures/fur", "_OutlineWidth": 0.02,
    // "_MainTex_ST": [2, 2, 0, 0]}}. Colours and vectors are arrays, floats numbers, textures resource
    // paths. Null and a log line when the shader is unknown or the shape is wrong; a bad property is
    // logged and skipped.
    static std::shared_ptr<Material> FromJson(const JsonValue& json, const std::string& where);
    // Resources::Load<Material>("Materials/Cat") reads "Materials/Cat.mat.json".
    static void RegisterResourceLoader();

private:
    std::shared_ptr<Shader> _shader;
    std::string _name;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;
    std::map<std::string, Vector4, std::less<>> _vectors;  // colours and vectors
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, Vector4, std::less<>> _textureST;
    int _renderQueue = -1;
};

}  // namespace Engine
