/*
 * Draws one owned cat in the care list and reacts to taps on it. The delegate maps a row index to
 * a cat serial and holds the selection; the cat itself is looked up by serial on each use and not
 * kept. UpdateCell fills the widgets from that data, while the callbacks act on the cell's _serial
 * and go to the delegate, the interface calls or the care processor.
 */
#include "game/interface/cell/CareCatCell.h"

#include <string>

#include "game/common/Grade.h"
#include "game/gamedata/PlayerManager.h"
#include "game/helper/EnumHelper.h"
#include "game/interface/list/CareCatListDelegate.h"
#include "game/interface/list/InterfaceCalls.h"
#include "game/processor/CareCatProcessor.h"
#include "game/resource/ResourceManager.h"
#include "game/utils/UITimer.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"
#include "widgets/UITexture.h"

namespace Pawmark::Interface {

namespace {
// Gives null when there is no player manager, and callers also treat null as an unknown serial.
GameData::OwnedCat* OwnedCat(int32_t serial) {
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    return player ? player->GetOwnedCatWithSerial(serial) : nullptr;
}

template <class T>
void Show(const Engine::Ref<T>& widget, bool shown) {
    if (T* target = widget.Get()) target->SetEnabled(shown);
}
// Game objects are switched with SetActive, not SetEnabled; for a Ref to a GameObject this
// non-template overload wins over the template.
void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* target = object.Get()) target->SetActive(shown);
}
}  // namespace

CatListDelegate* CareCatCell::FindDelegate() const {
    // Looks for the care list's own delegate type, so a cell with no such list among its parents
    // gets null.
    return GetComponentInParent<CareCatListDelegate>();
}

bool CareCatCell::ThumbnailType(Common::ListCatType& type) const {
    type = Common::ListCatType::MY_CAT;
    return true;
}

bool CareCatCell::Growing() const {
    const GameData::OwnedCat* cat = OwnedCat(_serial);
    // A cat that cannot be found counts as not growing.
    return cat && cat->_growthScheule._active;
}

void CareCatCell::UpdateCell(int32_t index) {
    // An index without an entry, or a serial without a cat, leaves the widgets as they were.
    if (!_delegate || !_delegate->HasEntry(index)) return;
    const GameData::OwnedCat* cat = OwnedCat(_delegate->EntryAt(index));
    if (!cat) return;
    const bool growing = cat->_growthScheule._active;
    const bool selected = cat->_serial == _delegate->selectedSerial();
    Show(_normalUS, !selected);
    Show(_selectedUS, selected);
    Show(_imageUT, !growing);
    Show(_hideImageUS, growing);
    if (Widgets::UILabel* label = _serialNumberUL.Get())
        label->SetText("CAT#" + std::to_string(cat->_serial));
    if (Widgets::UILabel* label = _genUL.Get()) label->SetText(std::to_string(cat->_gen));
    if (Widgets::UILabel* label = _crossBreedSpeedUL.Get()) {
        Resource::ResourceManager* content = Resource::ResourceManager::Instance();
        label->SetText(content ? content->GetBreedCooldownName(cat->_crossBreedSpeed) : std::string());
    }
    if (UITimer* timer = _crossBreedWaitingTimer.Get()) {
        // One timer serves both waits and growth takes precedence: a growing kitten shows its
        // growth time even if a cross-breed wait is active.
        const GameData::BaseSchedule& schedule =
            growing ? cat->_growthScheule : cat->_crossBreedWatingScheule;
        timer->gameObject()->SetActive(schedule._active);
        // The cell can be redrawn for another cat, so a countdown left from the previous one has
        // to be stopped when no schedule is active.
        if (schedule._active)
            timer->StartTimer(schedule._startTime, schedule._remainTime);
        else
            timer->StopTimer();
    }
    Show(_crossBreedBlockUS, cat->_crossBreeding);
    // Shown when the growth time is up but the schedule is still active: 30 remaining hides it, 0
    // or less shows it. GrowthMaskClickCallback then requests the end of the growth.
    Show(_growthBlockUS, growing && cat->_growthScheule.GetRemainTime() <= 0);
    // The last argument is false for a growing kitten and for a serial of 0 or below.
    ShowGradeIcon(_classUS.Get(), cat->_grade, cat->_serial > 0 && !growing);
}

void CareCatCell::OnSelect() {
    // A growing kitten cannot become the main cat.
    if (!_delegate || !_delegate->HasEntry(_index) || Growing()) return;
    // UpdateCell compares the delegate's selected serial with the cat's, so the highlight follows
    // when the cell is next updated.
    _delegate->SelectItem(_serial);
}

void CareCatCell::DetailClickCallback() {
    // Unlike OnSelect, this has no growth check, so a growing kitten's details can be opened too.
    if (_delegate && _delegate->HasEntry(_index))
        InterfaceCalls::Call("ShowCareCatDetailInfoPopup", static_cast<int>(_serial));
}

void CareCatCell::GrowthMaskClickCallback() {
    if (Processor::CareCatProcessor* care = Processor::CareCatProcessor::Instance())
        care->RequestGrowthDone(_serial);
}

void CareCatCell::RegisterMembers(Engine::TypeInfo<CareCatCell>& info) {
    // Names the base cell for registration; _imageUT, which UpdateCell uses, is not among the
    // fields listed below.
    info.Inherit<CatListCell>();
    info.Field("_hideImageUS", &CareCatCell::_hideImageUS)
        .Field("_normalUS", &CareCatCell::_normalUS)
        .Field("_selectedUS", &CareCatCell::_selectedUS)
        .Field("_serialNumberUL", &CareCatCell::_serialNumberUL)
        .Field("_genUL", &CareCatCell::_genUL)
        .Field("_crossBreedSpeedUL", &CareCatCell::_crossBreedSpeedUL)
        .Field("_crossBreedWaitingTimer", &CareCatCell::_crossBreedWaitingTimer)
        .Field("_crossBreedBlockUS", &CareCatCell::_crossBreedBlockUS)
        .Field("_growthBlockUS", &CareCatCell::_growthBlockUS)
        .Field("_classUS", &CareCatCell::_classUS)
        .Method("DetailClickCallback", &CareCatCell::DetailClickCallback)
        .Method("GrowthMaskClickCallback", &CareCatCell::GrowthMaskClickCallback);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::CareCatCell)
