// libFuzzer target for the glTF reader: any bytes give no model or one that instantiates and whose
// clips sample onto the instance.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/model/GltfImporter.h"
#include "engine/model/ModelAsset.h"
#include "engine/model/ModelRegistration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine::Debug::SetQuiet(true);
    Engine::ModelRegistration::RegisterAll();
    // No folder: only data inside the bytes themselves is read.
    auto model = Engine::GltfImporter::ImportMemory(std::span<const uint8_t>(data, size), "", "fuzz");
    if (!model) return 0;
    Engine::GameObject* root = model->Instantiate();
    if (!root) std::abort();
    for (const auto& clip : model->clips()->clips())
        for (float t : {0.0f, 0.5f * clip->length(), clip->length()}) clip->SampleAnimation(root, t);
    Engine::World::Reset();
    return 0;
}
