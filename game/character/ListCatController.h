#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/character/CatModelController.h"
#include "game/common/ListCatType.h"
#include "game/controller/CatGeneticInfo.h"

namespace Engine {
template <class T>
class TypeInfo;
}

namespace Pawmark::Controller {

// Draws one cat of any list as a 3D model (for thumbnails, lists and detail popups): fetches the
// cat's gene block from the player state and runs the appearance recipe into its CharacterModel.
class ListCatController : public CatModelController {
public:
    static void RegisterMembers(Engine::TypeInfo<ListCatController>& t);

    CatGeneticInfo GetCatGeneticInfo(int32_t serial, Common::ListCatType catType) const;
    // False without a model holder or content tables, or for a breed gene below 1; true for a grade
    // outside D to S after the model and the colour reset.
    bool LoadResource(int32_t serial, Common::ListCatType catType);

private:
};

}  // namespace Pawmark::Controller
