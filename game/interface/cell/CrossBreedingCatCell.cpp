/*
 * Fills a partner card from the owned cat behind its row and passes taps on. Each redraw goes from
 * the row index to the delegate's entry, which is a serial, and from there to the player's data,
 * so the cell stores no cat of its own. Taps use the index and serial kept by the last UpdateData,
 * and do nothing on a row past the entries.
 */
#include "game/interface/cell/CrossBreedingCatCell.h"

#include <string>

#include "game/common/Grade.h"
#include "game/gamedata/PlayerManager.h"
#include "game/helper/EnumHelper.h"
#include "game/interface/list/CrossBreedingCatListDelegate.h"
#include "game/interface/list/InterfaceCalls.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

namespace Pawmark::Interface {

namespace {
// Null when there is no player manager or it gives no such cat; callers check before use.
const GameData::OwnedCat* OwnedCat(int32_t serial) {
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    return player ? player->GetOwnedCatWithSerial(serial) : nullptr;
}
}  // namespace

CatListDelegate* CrossBreedingCatCell::FindDelegate() const {
    return GetComponentInParent<CrossBreedingCatListDelegate>();
}

bool CrossBreedingCatCell::ThumbnailType(Common::ListCatType& type) const {
    type = Common::ListCatType::MY_CAT;
    return true;
}

void CrossBreedingCatCell::UpdateCell(int32_t index) {
    const bool entry = _delegate && _delegate->HasEntry(index);
    // Set on each redraw and before the early return, since a recycled card may go from a filler
    // row back to a real one: with 7 entries, row 6 shows and row 7 hides.
    if (Engine::GameObject* visible = _visible.Get()) visible->SetActive(entry);
    if (!entry) return;
    const GameData::OwnedCat* cat = OwnedCat(_delegate->EntryAt(index));
    if (!cat) return;
    // Compared by serial and not by row, so the highlight stays with the cat when the list is
    // reordered.
    const bool selected = cat->_serial == _delegate->selectedSerial();
    if (Widgets::UISprite* normal = _normalUS.Get()) normal->SetEnabled(!selected);
    if (Widgets::UISprite* sprite = _selectedUS.Get()) sprite->SetEnabled(selected);
    if (Widgets::UILabel* label = _serialNumberUL.Get())
        label->SetText("CAT#" + std::to_string(cat->_serial));
    if (Widgets::UILabel* label = _genUL.Get()) label->SetText(std::to_string(cat->_gen));
    ShowGradeIcon(_classUS.Get(), cat->_grade);
}

void CrossBreedingCatCell::OnSelect() {
    if (_delegate && _delegate->HasEntry(_index)) _delegate->SelectItem(_serial);
}

void CrossBreedingCatCell::DetailClickCallback() {
    if (_delegate && _delegate->HasEntry(_index))
        InterfaceCalls::Call("ShowCareCatDetailInfoPopup", static_cast<int>(_serial));
}

void CrossBreedingCatCell::CopyClickCallback() {
    // The && binds tighter than ?:, so the cat is looked up only for a real row.
    const GameData::OwnedCat* cat = _delegate && _delegate->HasEntry(_index) ? OwnedCat(_serial) : nullptr;
    if (cat) InterfaceCalls::CopyToClipboard(cat->_ownerUserName);
}

void CrossBreedingCatCell::RegisterMembers(Engine::TypeInfo<CrossBreedingCatCell>& info) {
    info.Inherit<CatListCell>();
    info.Field("_visible", &CrossBreedingCatCell::_visible)
        .Field("_normalUS", &CrossBreedingCatCell::_normalUS)
        .Field("_selectedUS", &CrossBreedingCatCell::_selectedUS)
        .Field("_serialNumberUL", &CrossBreedingCatCell::_serialNumberUL)
        .Field("_genUL", &CrossBreedingCatCell::_genUL)
        .Field("_classUS", &CrossBreedingCatCell::_classUS)
        .Method("DetailClickCallback", &CrossBreedingCatCell::DetailClickCallback)
        .Method("CopyClickCallback", &CrossBreedingCatCell::CopyClickCallback);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::CrossBreedingCatCell)
