/*
 * Builds a character from a template, keeps it as a child of this component's object and lets
 * callers change it piece by piece. SetModelWithFilePath fills _model, and the part, bone and
 * animation calls all start from that reference, so it has to run first; ClearModel empties it
 * again. Materials, textures and colours go to a skinned part found by name or to the first active
 * one, while bone calls read the bone list of the first skinned part, active or not. Animation
 * calls pass through the SpriteAnimator that sits on the model.
 */
#include "game/character/CharacterModel.h"

#include <map>
#include <memory>

#include "engine/base/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/character/SpriteAnimator.h"

namespace Pawmark::Components {

namespace {
constexpr std::string_view kHeadBone = "Bip01 Head";
constexpr std::string_view kHeadNub = "Bip01 HeadNub";
constexpr std::string_view kAccessoryTextureFolder = "Accessory/Textures/";

// The first skinned part below object (itself first, then depth first) that passes the filter.
template <class Filter>
Engine::SkinnedMeshRenderer* FindSkinned(const Engine::GameObject* object, Filter&& filter) {
    // The true argument asks for parts on inactive objects as well, so a caller that wants only
    // visible parts tests for that in its filter.
    for (Engine::SkinnedMeshRenderer* part :
         object->GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true))
        if (filter(*part)) return part;
    return nullptr;
}

// A material of the named shader, or null (and one line) when the shader is unknown.
std::shared_ptr<Engine::Material> NewMaterial(const std::string& shaderPath) {
    std::shared_ptr<Engine::Shader> shader = Engine::Shader::Find(shaderPath);
    if (!shader) {
        Engine::Debug::LogError("CharacterModel: no shader named " + shaderPath);
        // Callers test for null and leave the part's present material in place, so an unknown
        // shader name does not strip the mesh.
        return nullptr;
    }
    return std::make_shared<Engine::Material>(std::move(shader));
}

// The result goes straight to SetTexture, so a path that loads nothing replaces the old texture
// with none.
std::shared_ptr<Engine::Texture> LoadTexture(const std::string& path) {
    return Engine::Resources::Load<Engine::Texture2D>(path);
}

}  // namespace

void CharacterModel::RegisterMembers(Engine::TypeInfo<CharacterModel>& t) {
    t.Method("ClearModel", &CharacterModel::ClearModel)
        .Method("DestroyComponent", &CharacterModel::DestroyComponent);
}

// The model is an object of its own, so destroying just this component would otherwise leave it in
// the scene.
void CharacterModel::OnDestroy() {
    ClearModel();
}

// The instance starts at the scene root so that its own world scale can be read before a parent
// affects it. _model is set last, so a failed load leaves the earlier reference as it was.
bool CharacterModel::SetModelWithFilePath(const std::string& filePath) {
    if (filePath.empty()) return false;
    std::shared_ptr<Engine::Template> prefab = Engine::Resources::Load<Engine::Template>(filePath);
    if (!prefab) {
        Engine::Debug::Log("CharacterModel: no model template at " + filePath);
        return false;
    }
    Engine::GameObject* instance = prefab->Instantiate(nullptr);
    if (!instance) return false;
    // Parenting keeps the world scale, so the template's scale is divided by this object's.
    const Engine::Vector3 worldScale = instance->transform().lossyScale();
    // A template of scale 3 under a parent of scale 2 gets the local scale 3 / 2 = 1.5, which the
    // parent brings back to 3.
    const Engine::Vector3 parentScale = gameObject()->transform().lossyScale();
    instance->SetParent(gameObject(), false);
    // A parent axis of zero cannot be divided out, so that axis keeps the template's own value.
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
    instance->transform().SetLocalScale(Engine::Vector3(divide(worldScale.x, parentScale.x),
                                                        divide(worldScale.y, parentScale.y),
                                                        divide(worldScale.z, parentScale.z)));
    instance->transform().SetLocalPosition(Engine::Vector3::zero());
    instance->transform().SetLocalRotation(Engine::Quaternion::identity());
    SetModelLayer(instance, gameObject()->layer());
    _model = instance;
    return true;
}

// Each reference is tested and then reset, so a repeated call finds nothing left to destroy. The
// controller has its own test, apart from the model's.
void CharacterModel::ClearModel() {
    Engine::GameObject* model = _model.Get();
    if (model) {
        if (SpriteAnimator* animator = model->GetComponent<SpriteAnimator>())
            Engine::GameObject::Destroy(animator);
    }
    if (Engine::CapsuleCollider* controller = _controller.Get()) Engine::GameObject::Destroy(controller);
    _controller.Reset();
    if (model) Engine::GameObject::Destroy(model);
    _model.Reset();
}

// If OnDestroy then calls ClearModel a second time, both references are already empty and nothing
// more happens.
void CharacterModel::DestroyComponent() {
    ClearModel();
    Engine::GameObject::Destroy(this);
}

// Overwrites the scale worked out in SetModelWithFilePath, so from then on the parent's scale
// counts: a local 4.5 under a parent of 2 shows as 9.
void CharacterModel::SetModelLocalScale(Engine::Vector3 scale) {
    if (Engine::GameObject* model = _model.Get()) model->transform().SetLocalScale(scale);
}

// A null object is ignored, which also makes the recursion harmless for an empty child entry.
void CharacterModel::SetModelLayer(Engine::GameObject* object, int layer) {
    if (!object) return;
    object->SetLayer(layer);
    for (Engine::GameObject* child : object->children()) SetModelLayer(child, layer);
}

Engine::SkinnedMeshRenderer* CharacterModel::FirstSkinnedPart(bool activeOnly) const {
    const Engine::GameObject* model = _model.Get();
    if (!model) return nullptr;
    // activeInHierarchy also rules out a part whose parent is switched off, not just one that is
    // switched off itself.
    return FindSkinned(model, [activeOnly](const Engine::SkinnedMeshRenderer& part) {
        return !activeOnly || part.gameObject()->activeInHierarchy();
    });
}

// The name must match exactly, including case. Inactive parts count too, so a hidden part can be
// set up before it is shown.
Engine::SkinnedMeshRenderer* CharacterModel::FindSkinnedPart(std::string_view modelName) const {
    const Engine::GameObject* model = _model.Get();
    if (!model) return nullptr;
    return FindSkinned(model, [modelName](const Engine::SkinnedMeshRenderer& part) {
        return part.gameObject()->name() == modelName;
    });
}

// Changes a single part, the first active one. The answer only tells whether a part was found:
// with an unknown shader it is still true and the old material stays.
bool CharacterModel::ChangeModelMaterialAll(const std::string& shaderPath) {
    Engine::SkinnedMeshRenderer* part = FirstSkinnedPart(true);
    if (!part) return false;
    if (auto material = NewMaterial(shaderPath)) part->SetSharedMaterial(std::move(material));
    return true;
}

bool CharacterModel::ChangeModelMaterial(std::string_view modelName, const std::string& shaderPath) {
    Engine::SkinnedMeshRenderer* part = FindSkinnedPart(modelName);
    if (!part) return false;
    if (auto material = NewMaterial(shaderPath)) part->SetSharedMaterial(std::move(material));
    return true;
}

// The part is looked up before the texture is loaded, so a wrong part name costs no load. A part
// without a material is left alone but still answers true.
bool CharacterModel::ChangeModelTexture(std::string_view modelName, const std::string& propertiesName,
                                        const std::string& texturePath) {
    Engine::SkinnedMeshRenderer* part = FindSkinnedPart(modelName);
    if (!part) return false;
    if (std::shared_ptr<Engine::Material> material = part->material())
        material->SetTexture(propertiesName, LoadTexture(texturePath));
    return true;
}

// A call that leaves out the last argument passes the declared default alpha of 0, not 1, which
// matters for any shader that reads the property's alpha.
bool CharacterModel::ChangeModelColor(std::string_view modelName, const std::string& propertiesName, float r,
                                      float g, float b, float a) {
    Engine::SkinnedMeshRenderer* part = FindSkinnedPart(modelName);
    if (!part) return false;
    if (std::shared_ptr<Engine::Material> material = part->material())
        material->SetColor(propertiesName, Engine::Color(r, g, b, a));
    return true;
}

// Takes the first bone of that name, whereas AddBoneObject keeps the last one. Empty entries in
// the bone list are skipped, and an inactive skinned part still supplies its bones.
Engine::GameObject* CharacterModel::FindBoneTransform(std::string_view boneName) const {
    Engine::SkinnedMeshRenderer* part = FirstSkinnedPart(false);
    if (!part) return nullptr;
    for (const Engine::Ref<Engine::GameObject>& bone : part->bones())
        if (Engine::GameObject* b = bone.Get(); b && b->name() == boneName) return b;
    return nullptr;
}

// Works in two stages: a temporary instance receives the texture, then a copy of it is placed
// under the anchor bone. False means that nothing was attached.
bool CharacterModel::AddBoneObject(std::string_view boneName, const std::string& additionalFilePath,
                                   const std::string& textureFileName, Engine::Vector3 position,
                                   Engine::Vector3 rotation) {
    std::shared_ptr<Engine::Template> prefab = Engine::Resources::Load<Engine::Template>(additionalFilePath);
    Engine::GameObject* temporary = prefab ? prefab->Instantiate(nullptr) : nullptr;
    if (!temporary) return false;
    // The temporary copy goes on every path from here, so no stray accessory stays in the scene.
    struct Discard {
        Engine::GameObject* object;
        ~Discard() { Engine::GameObject::Destroy(object); }
    } discard{temporary};

    // The texture goes on before the copy is made, because nothing sets it on the copy later. Only
    // the first renderer on an object named "body" gets it; a template without one is still
    // attached, as it is.
    for (Engine::Renderer* renderer : temporary->GetComponentsInChildren<Engine::Renderer>(true)) {
        if (renderer->gameObject()->name() != "body") continue;
        if (std::shared_ptr<Engine::Material> material = renderer->material())
            material->SetTexture("_DiffTex",
                                 LoadTexture(std::string(kAccessoryTextureFolder) + textureFileName));
        break;
    }

    Engine::SkinnedMeshRenderer* part = FirstSkinnedPart(false);
    if (!part) return false;
    // Later bones of the same name win, as a name map built over the list would have it.
    std::map<std::string, Engine::GameObject*, std::less<>> bones;
    for (const Engine::Ref<Engine::GameObject>& bone : part->bones())
        if (Engine::GameObject* b = bone.Get()) bones[b->name()] = b;

    Engine::GameObject* anchor = nullptr;
    // The nub is sought among the head bone's children, so it is found even when the mesh does not
    // list it as a bone. Without the head bone or such a child, anchor stays null and the call
    // fails.
    if (boneName == kHeadNub) {
        auto head = bones.find(kHeadBone);
        if (head != bones.end()) {
            for (Engine::GameObject* child : head->second->children())
                if (child->name() == kHeadNub) {
                    anchor = child;
                    break;
                }
        }
    } else if (auto found = bones.find(boneName); found != bones.end()) {
        anchor = found->second;
    }
    if (!anchor) return false;

    // The copy is a separate object, so it remains when discard destroys the temporary on return.
    Engine::GameObject* copy = Engine::Instantiate(temporary, anchor);
    if (!copy) return false;
    copy->SetLayer(anchor->layer());
    // Scale one drops the scale of the template's root, so the accessory's size follows the bone
    // it hangs on.
    copy->transform().SetLocalScale(Engine::Vector3::one());
    copy->transform().SetLocalPosition(position);
    copy->transform().SetLocalRotation(Engine::Quaternion::Euler(rotation));
    // _model must be set here, since FirstSkinnedPart found a part in it. The model's layer
    // replaces the anchor's layer set above and also reaches the copy's children.
    SetModelLayer(copy, _model.Get()->layer());
    return true;
}

// Every successful call adds another collider and keeps no reference to it, so two calls for one
// bone leave two. MainCatController tells touches apart by the name of the bone that carries the
// collider.
bool CharacterModel::SetSubBoneCapsuleCollider(std::string_view boneName, Engine::Vector3 center,
                                               float radius, float height, int direction) {
    Engine::GameObject* bone = FindBoneTransform(boneName);
    if (!bone) return false;
    auto* collider = bone->AddComponent<Engine::CapsuleCollider>();
    collider->SetCenter(center);
    collider->SetRadius(radius);
    collider->SetHeight(height);
    collider->SetDirection(direction);
    return true;
}

// Looked up at each call instead of being cached, so it follows _model when the model is replaced.
SpriteAnimator* CharacterModel::Animator() const {
    const Engine::GameObject* model = _model.Get();
    return model ? model->GetComponent<SpriteAnimator>() : nullptr;
}

// Reuses an animator that is already on the model, so changing controllers does not stack
// components.
bool CharacterModel::SetAnimatorController(const std::string& path) {
    Engine::GameObject* model = _model.Get();
    if (!model) return false;
    SpriteAnimator* animator = model->GetComponent<SpriteAnimator>();
    if (!animator) animator = model->AddComponent<SpriteAnimator>();
    return animator->SetAnimatorController(path);
}

// True means that an animator received the request; it does not tell whether the state exists.
bool CharacterModel::PlayAnimation(const std::string& stateName) {
    SpriteAnimator* animator = Animator();
    if (!animator) return false;
    animator->playAnimation(stateName);
    return true;
}

bool CharacterModel::TriggerAnimation(const std::string& triggerName) {
    SpriteAnimator* animator = Animator();
    if (!animator) return false;
    animator->TriggerAnimation(triggerName);
    return true;
}

bool CharacterModel::StopAnimation() {
    SpriteAnimator* animator = Animator();
    if (!animator) return false;
    animator->StopAnimation();
    return true;
}

bool CharacterModel::IsCurrentAnimation(const std::string& stateName) const {
    SpriteAnimator* animator = Animator();
    return animator && animator->IsCurrentAnimation(stateName);
}

// The first call adds the capsule and later calls only resize it. Direction 1 is the y axis, which
// the bounds getters rely on when they take the height as the y extent.
bool CharacterModel::SetCharacterController(Engine::Vector3 center, float radius, float height) {
    Engine::GameObject* model = _model.Get();
    if (!model) return false;
    Engine::CapsuleCollider* controller = _controller.Get();
    if (!controller) {
        controller = model->AddComponent<Engine::CapsuleCollider>();
        _controller = controller;
    }
    controller->SetCenter(center);
    controller->SetRadius(radius);
    controller->SetHeight(height);
    controller->SetDirection(1);
    return true;
}

// Zero is also a valid position, so a caller that must tell the cases apart checks model() first.
Engine::Vector3 CharacterModel::GetModelPosition() const {
    const Engine::GameObject* model = _model.Get();
    return model ? model->transform().position() : Engine::Vector3::zero();
}

Engine::Vector3 CharacterModel::GetModelLocalPosition() const {
    const Engine::GameObject* model = _model.Get();
    return model ? model->transform().localPosition() : Engine::Vector3::zero();
}

// Only the centre passes through the transform; radius and height are used as stored. With the
// centre at (1, 2, 3), radius 0.5 and height 2, the result is (0.5, 1, 2.5).
Engine::Vector3 CharacterModel::GetControllerBoundsMin() const {
    const Engine::CapsuleCollider* controller = _controller.Get();
    if (!_model.Get() || !controller) return Engine::Vector3::zero();
    const Engine::Vector3 world = controller->gameObject()->transform().TransformPoint(controller->center());
    return world - Engine::Vector3(controller->radius(), controller->height() * 0.5f, controller->radius());
}

// For radius 0.5 and height 2 the size is (1, 2, 1); added to GetControllerBoundsMin it gives the
// upper corner.
Engine::Vector3 CharacterModel::GetControllerBoundsSize() const {
    const Engine::CapsuleCollider* controller = _controller.Get();
    if (!_model.Get() || !controller) return Engine::Vector3::zero();
    return Engine::Vector3(controller->radius() * 2.0f, controller->height(), controller->radius() * 2.0f);
}

}  // namespace Pawmark::Components

ENGINE_REGISTER_COMPONENT(Pawmark::Components::CharacterModel)
