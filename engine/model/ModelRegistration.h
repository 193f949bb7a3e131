#pragma once

namespace Engine {

// Makes models loadable by resource path: ".gltf" / ".glb" files load as ModelAsset, as Template
// (so Instantiate("Prefabs/Characters/Cat_Fur_01") and {"template": ...} entries build the model)
// and as AnimationClipSet (the model's clips, for an animator state's "clipSource"). Also registers
// the rendering and animation libraries. Call once at start-up (safe to call again).
class ModelRegistration {
public:
    static void RegisterAll();
};

}  // namespace Engine
