/*
 * Forwards each appearance step to a temporary CatAppearance built around the controller's current
 * model. The controller keeps only the model reference, and no tables or recipe state between
 * calls. The grade order in CatAppearance::Apply is not exposed here, so a caller using these
 * steps picks its own order.
 */
#include "game/character/CatModelController.h"

#include "engine/core/TypeInfo.h"
#include "game/character/CatAppearance.h"

namespace Pawmark::Controller {

namespace {
// The recipe on this controller's model with the loaded content tables (either may be missing).
Components::CatAppearance Appearance(Components::CharacterModel* model) {
    // The tables are looked up again on every call, so a step that fails before they are loaded
    // can succeed later on the same controller.
    return Components::CatAppearance(model, Components::CatAppearance::LoadedTables());
}
}  // namespace

void CatModelController::RegisterMembers(Engine::TypeInfo<CatModelController>& t) {
    // The string is the name templates use for this field, so renaming it would break their link
    // to the model.
    t.Field("_characterModel", &CatModelController::_characterModel);
}

bool CatModelController::SetModel(int32_t breed) {
    return Appearance(_characterModel.Get()).SetModel(breed);
}
void CatModelController::ClearModelColor() {
    // This step has no result, so without a model or tables it does nothing and the caller is not
    // told.
    Appearance(_characterModel.Get()).ClearModelColor();
}
bool CatModelController::SetBaseTexture(int32_t v) {
    return Appearance(_characterModel.Get()).SetBaseTexture(v);
}
bool CatModelController::SetBaseColor(int32_t v) {
    return Appearance(_characterModel.Get()).SetBaseColor(v);
}
bool CatModelController::SetMainPatternTexture(int32_t v) {
    return Appearance(_characterModel.Get()).SetMainPatternTexture(v);
}
bool CatModelController::SetMainPatternColor(int32_t v) {
    return Appearance(_characterModel.Get()).SetMainPatternColor(v);
}
bool CatModelController::SetSubPatternTexture(int32_t v) {
    return Appearance(_characterModel.Get()).SetSubPatternTexture(v);
}
bool CatModelController::SetSubPatternColor(int32_t v) {
    return Appearance(_characterModel.Get()).SetSubPatternColor(v);
}
bool CatModelController::SetRightEyeTexture(int32_t v) {
    return Appearance(_characterModel.Get()).SetRightEyeTexture(v);
}
bool CatModelController::SetLeftEyeTexture(int32_t v) {
    return Appearance(_characterModel.Get()).SetLeftEyeTexture(v);
}
bool CatModelController::SetAccessary(int32_t accIndex, int32_t ferIndex) {
    return Appearance(_characterModel.Get()).SetAccessary(accIndex, ferIndex);
}

}  // namespace Pawmark::Controller
