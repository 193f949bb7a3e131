/*
 * Connects the cat models, input, effects and thumbnails to the engine in one start-up call. It
 * names the thumbnail layer, sets up the shader for imported models and then registers the
 * component types.
 */
#include "game/image/CatPresentation.h"

#include "engine/core/LayerMask.h"
#include "engine/core/TypeInfo.h"
#include "engine/model/GltfImporter.h"
#include "game/character/CatToonShader.h"
#include "game/character/CharacterModel.h"
#include "game/character/ListCatController.h"
#include "game/character/MainCatController.h"
#include "game/character/SpinObject.h"
#include "game/character/SpriteAnimator.h"
#include "game/character/TouchManager.h"
#include "game/effect/EffectManager.h"
#include "game/effect/LimitTimeEffect.h"
#include "game/effect/OneTimeEffect.h"
#include "game/effect/UVAnimation.h"
#include "game/effect/VFXCurveAnimation.h"
#include "game/image/ThumnailImageManager.h"

namespace Pawmark::Image {

void CatPresentation::Register() {
    // ThumnailImageManager looks this layer up by name when it prepares a render object, so the
    // name must be set before the first thumbnail is requested. Sharing the constant
    // kRenderLayerName keeps both sides in step.
    Engine::LayerMask::SetLayerName(kRenderTextureLayer, ThumnailImageManager::kRenderLayerName);
    // The shader is registered before its name is handed to the importer below, so that the name
    // already stands for a known shader.
    Components::CatToonShader::Register();
    // Every model part the recipe does not replace (eyes, accessories, the room) draws in the
    // cats' look too, with its glTF texture in "_DiffTex".
    Engine::GltfImporter::SetMaterialShader(Components::CatToonShader::kName);

    Engine::RegisterComponent<Components::CharacterModel>();
    Engine::RegisterComponent<Components::SpriteAnimator>();
    Engine::RegisterComponent<Controller::ListCatController>();
    Engine::RegisterComponent<Controller::MainCatController>();
    Engine::RegisterComponent<Inputs::TouchManager>();
    Engine::RegisterComponent<Inputs::SpinObject>();

    Engine::RegisterComponent<Effect::EffectManager>();
    Engine::RegisterComponent<Effect::OneTimeEffect>();
    Engine::RegisterComponent<Effect::LimitTimeEffect>();
    Engine::RegisterComponent<Effect::UVAnimation>();
    Engine::RegisterComponent<FXHelper::VFXCurveAnimation>();

    Engine::RegisterComponent<ThumnailImageManager>();
}

}  // namespace Pawmark::Image
