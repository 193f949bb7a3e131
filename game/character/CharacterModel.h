#pragma once

#include <string>
#include <string_view>

#include "engine/core/CapsuleCollider.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"

namespace Engine {
class SkinnedMeshRenderer;
template <class T>
class TypeInfo;
}  // namespace Engine

namespace Pawmark::Components {

class SpriteAnimator;

// Owns one cat (or any character) model instance, a child of its own object, and offers what the
// appearance recipe needs: materials, textures and colours on named mesh parts, accessories on
// bones, capsule colliders on bones and the animation through a SpriteAnimator. Every operation
// answers false (or does nothing) while there is no model.
class CharacterModel : public Engine::Component {
public:
    static void RegisterMembers(Engine::TypeInfo<CharacterModel>& t);

    // Instantiates the template at filePath under this object, keeping its world scale, at the
    // local origin, on this object's layer. An earlier model stays: callers clear it first.
    bool SetModelWithFilePath(const std::string& filePath);
    // Destroys the model's SpriteAnimator, the character controller and the model, when present.
    void ClearModel();
    // ClearModel, then this component itself.
    void DestroyComponent();

    Engine::GameObject* model() const { return _model.Get(); }
    void SetModelLocalScale(Engine::Vector3 scale);
    // The layer of object and all its descendants, depth first.
    static void SetModelLayer(Engine::GameObject* object, int layer);

    // A new material of the named shader on the first active skinned part (hierarchy order), or on
    // the first skinned part whose object is named modelName. True when there was such a part.
    bool ChangeModelMaterialAll(const std::string& shaderPath);
    bool ChangeModelMaterial(std::string_view modelName, const std::string& shaderPath);
    // Sets a texture property of the named part's material to the texture at texturePath (no
    // texture when nothing loads). True when the part exists, whether or not the texture loaded.
    bool ChangeModelTexture(std::string_view modelName, const std::string& propertiesName,
                            const std::string& texturePath);
    bool ChangeModelColor(std::string_view modelName, const std::string& propertiesName, float r, float g,
                          float b, float a = 0.0f);

    // A bone of the model's first skinned part by name, or null.
    Engine::GameObject* FindBoneTransform(std::string_view boneName) const;
    // Attaches a copy of the accessory template under a bone at position and rotation (Euler
    // degrees), with its "body" texture from "Accessory/Textures/" + textureFileName.
    bool AddBoneObject(std::string_view boneName, const std::string& additionalFilePath,
                       const std::string& textureFileName, Engine::Vector3 position,
                       Engine::Vector3 rotation);
    bool SetSubBoneCapsuleCollider(std::string_view boneName, Engine::Vector3 center, float radius,
                                   float height, int direction);

    bool SetAnimatorController(const std::string& path);
    bool PlayAnimation(const std::string& stateName);
    bool TriggerAnimation(const std::string& triggerName);
    bool StopAnimation();
    bool IsCurrentAnimation(const std::string& stateName) const;

    // A collision volume on the model (get or add); the game does not use it.
    bool SetCharacterController(Engine::Vector3 center, float radius, float height);
    // Zero vectors while the model or controller is missing.
    Engine::Vector3 GetModelPosition() const;
    Engine::Vector3 GetModelLocalPosition() const;
    Engine::Vector3 GetControllerBoundsMin() const;
    Engine::Vector3 GetControllerBoundsSize() const;

    // The first skinned part of the model in hierarchy order (active ones only, or named), or null.
    Engine::SkinnedMeshRenderer* FirstSkinnedPart(bool activeOnly = true) const;
    Engine::SkinnedMeshRenderer* FindSkinnedPart(std::string_view modelName) const;

protected:
    void OnDestroy() override;

private:
    SpriteAnimator* Animator() const;

    Engine::Ref<Engine::GameObject> _model;
    Engine::Ref<Engine::CapsuleCollider> _controller;
};

}  // namespace Pawmark::Components
