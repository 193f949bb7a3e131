/*
 * Shows a list of any length through a small pool of cell objects that are moved and refilled as
 * the view scrolls. LateUpdate works out the first line inside the panel's clip, and an item's
 * index modulo the pool size picks the slot that shows it, so scrolling refills just the slots
 * whose index changed. Because the pool covers only part of the list, the scroll view learns the
 * full extent from a bounds provider hooked into it. The pool has to be filled before the first
 * line is computed, since that line is limited by the pool's size.
 */
#include "widgets/UIReuseGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/TypeInfo.h"
#include "widgets/UIPanel.h"
#include "widgets/UIReuseScrollViewCell.h"
#include "widgets/UIScrollView.h"
#include "widgets/UITools.h"

namespace Widgets {

void UIReuseGrid::RegisterMembers(Engine::TypeInfo<UIReuseGrid>& t) {
    t.Field("cellTemplate", &UIReuseGrid::_cellTemplate);
    t.Field("cellWidth", &UIReuseGrid::_cellWidth);
    t.Field("cellHeight", &UIReuseGrid::_cellHeight);
    t.Field("columnCount", &UIReuseGrid::_columnCount);
    t.Field("extraLines", &UIReuseGrid::_extraLines);
    t.Method("UpdateAllCellData", &UIReuseGrid::UpdateAllCellData);
    t.Method("ResetPosition", &UIReuseGrid::ResetPosition);
}

// A factory takes precedence over the template path. Clearing _cellsFailed lets EnsureCells try
// again after an earlier failure; cells already in the pool stay.
void UIReuseGrid::SetCellFactory(std::function<Engine::GameObject*(Engine::GameObject*)> factory) {
    _factory = std::move(factory);
    _cellsFailed = false;
}

void UIReuseGrid::SetCellTemplate(std::string path) {
    _cellTemplate = std::move(path);
    _cellsFailed = false;
}

UIScrollView* UIReuseGrid::scrollView() const {
    return GetComponentInParent<UIScrollView>();
}

bool UIReuseGrid::vertical() const {
    const UIScrollView* view = scrollView();
    return !view || view->movement() != Movement::Horizontal;
}

int UIReuseGrid::lineCount() const {
    const int columns = std::max(1, _columnCount);
    // Rounds up so a partly filled last line counts: 10 items in 3 columns give (10 + 2) / 3 = 4
    // lines, and no items give 0.
    return (static_cast<int>(_items.size()) + columns - 1) / columns;
}

Engine::Vector3 UIReuseGrid::CellPosition(int index) const {
    const int columns = std::max(1, _columnCount);
    const float line = static_cast<float>(index / columns);
    const float across = static_cast<float>(index % columns);
    if (vertical()) return {across * _cellWidth, -line * _cellHeight, 0.0f};
    return {line * _cellWidth, -across * _cellHeight, 0.0f};
}

int UIReuseGrid::VisibleLineCount() const {
    const UIScrollView* view = scrollView();
    const UIPanel* panel = view ? view->panel() : GetComponentInParent<UIPanel>();
    if (!panel) return 1;
    const Engine::Rect clip = panel->localClipRect();
    const float extent = vertical() ? clip.height : clip.width;
    const float cell = vertical() ? _cellHeight : _cellWidth;
    if (cell <= 0.0f) return 1;
    // The small subtraction absorbs float noise: an extent of 300.01 with cells of 100 gives 3
    // lines, not 4.
    return std::max(1, static_cast<int>(std::ceil(extent / cell - 0.001f)));
}

int UIReuseGrid::FirstVisibleLine() const {
    const UIScrollView* view = scrollView();
    const UIPanel* panel = view ? view->panel() : GetComponentInParent<UIPanel>();
    if (!panel) return 0;
    const Engine::Rect clip = panel->localClipRect();
    // Brings the grid's origin into the panel's space, where the clip rectangle is, so the two can
    // be compared.
    const Engine::Vector3 origin = panel->transform().InverseTransformPoint(transform().position());
    float first = 0.0f;
    if (vertical()) {
        // Line 0's top edge is half a cell above the grid's origin; lines go down.
        const float top = origin.y + _cellHeight * 0.5f;
        first = _cellHeight > 0.0f ? std::floor((top - clip.yMax()) / _cellHeight) : 0.0f;
    } else {
        const float left = origin.x - _cellWidth * 0.5f;
        first = _cellWidth > 0.0f ? std::floor((clip.xMin() - left) / _cellWidth) : 0.0f;
    }
    const int poolLines = static_cast<int>(_slots.size()) / std::max(1, _columnCount);
    const int last = std::max(0, lineCount() - std::max(1, poolLines));
    return std::clamp(static_cast<int>(first), 0, last);
}

void UIReuseGrid::EnsureCells() {
    // Cells destroyed from outside are forgotten and built again.
    std::erase_if(_slots, [](const Slot& s) { return !s.object; });
    const int columns = std::max(1, _columnCount);
    // A view 3 lines high scrolled by half a line shows parts of 4, which is what the extra lines
    // cover. The item count caps the pool, and the pool never shrinks here when items are removed.
    const size_t wanted = std::min(
        static_cast<size_t>((VisibleLineCount() + std::max(0, _extraLines)) * columns), _items.size());
    while (_slots.size() < wanted && !_cellsFailed) {
        Engine::GameObject* object = nullptr;
        if (_factory)
            object = _factory(gameObject());
        else if (!_cellTemplate.empty())
            object = UITools::AddChild(gameObject(), _cellTemplate);
        if (!object) {
            Engine::Debug::LogError("UIReuseGrid " + gameObject()->path() +
                                    ": no cell could be made from \"" + _cellTemplate + "\"");
            // Keeps the attempt and its error from repeating every frame, until a new factory or
            // template is set.
            _cellsFailed = true;
            return;
        }
        // A factory may return an object parented elsewhere, but CellPosition is local to the
        // grid.
        if (object->parent() != gameObject()) object->SetParent(gameObject());
        Slot slot;
        slot.object = object;
        slot.cell = object->GetComponent<UIReuseScrollViewCell>();
        if (!slot.cell)
            Engine::Debug::LogError("UIReuseGrid " + gameObject()->path() +
                                    ": the cell has no UIReuseScrollViewCell component");
        _slots.push_back(slot);
        // InitData receives the slot's number in the pool, not an item index, and runs once before
        // any data arrives.
        if (UIReuseScrollViewCell* cell = slot.cell.Get())
            cell->InitData(static_cast<int>(_slots.size()) - 1);
    }
}

// Binds a slot to an item, or hides it when the index is out of range. Hiding resets the slot's
// index, so the next valid one counts as changed and fills the cell again.
void UIReuseGrid::Show(Slot& slot, int index, bool force) {
    Engine::GameObject* object = slot.object.Get();
    if (!object) return;
    if (index < 0 || static_cast<size_t>(index) >= _items.size()) {
        slot.index = -1;
        if (object->activeSelf()) object->SetActive(false);
        return;
    }
    const bool changed = slot.index != index;
    slot.index = index;
    // Applied even when the index is unchanged, so a new cell size or column count takes effect.
    object->transform().SetLocalPosition(CellPosition(index));
    if (!object->activeSelf()) object->SetActive(true);
    if (!changed && !force) return;
    if (UIReuseScrollViewCell* cell = slot.cell.Get()) {
        // Set before UpdateData so the cell can already read its own index and data there.
        cell->_cellIndex = index;
        cell->_data = _items[static_cast<size_t>(index)];
        cell->UpdateData(index, cell->_data);
    }
}

void UIReuseGrid::UpdateVisibleCells() {
    HookScrollView();
    EnsureCells();
    if (_slots.empty()) return;
    const int columns = std::max(1, _columnCount);
    const int pool = static_cast<int>(_slots.size());
    const int first = FirstVisibleLine() * columns;
    std::vector<bool> used(_slots.size(), false);
    for (int index = first; index < first + pool; ++index) {
        // Consecutive indices land in different slots. With a pool of 6 and one column, items 4 to
        // 9 use slots 4, 5, 0, 1, 2, 3; scrolling one line only moves slot 4 from item 4 to item
        // 10.
        const int slot = index % pool;
        used[static_cast<size_t>(slot)] = true;
        Show(_slots[static_cast<size_t>(slot)], index, false);
    }
    for (size_t s = 0; s < _slots.size(); ++s)
        if (!used[s]) Show(_slots[s], -1, false);
}

// Forces a refill because an item can change while its index stays the same, which
// UpdateVisibleCells does not notice.
void UIReuseGrid::UpdateAllCellData() {
    HookScrollView();
    EnsureCells();
    if (_slots.empty()) return;
    const int columns = std::max(1, _columnCount);
    const int pool = static_cast<int>(_slots.size());
    const int first = FirstVisibleLine() * columns;
    for (int index = first; index < first + pool; ++index)
        Show(_slots[static_cast<size_t>(index % pool)], index, true);
}

void UIReuseGrid::AddItem(std::shared_ptr<IReuseCellData> data, bool refresh) {
    if (!data) return;
    data->SetIndex(static_cast<int>(_items.size()));
    _items.push_back(std::move(data));
    if (refresh) UpdateAllCellData();
}

// Later items move down one and are renumbered. Without refresh, cells already showing those
// indices keep their old data until UpdateAllCellData.
void UIReuseGrid::RemoveItem(int index, bool refresh) {
    if (index < 0 || static_cast<size_t>(index) >= _items.size()) return;
    _items.erase(_items.begin() + index);
    for (size_t i = static_cast<size_t>(index); i < _items.size(); ++i)
        _items[i]->SetIndex(static_cast<int>(i));
    if (refresh) UpdateAllCellData();
}

void UIReuseGrid::ClearItem(bool refresh) {
    _items.clear();
    for (Slot& slot : _slots) slot.index = -1;
    if (refresh) UpdateAllCellData();
    // Hides the cells even without refresh; they stay in the pool for later items.
    for (Slot& slot : _slots) Show(slot, -1, false);
}

std::shared_ptr<IReuseCellData> UIReuseGrid::GetItem(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _items.size()) return nullptr;
    return _items[static_cast<size_t>(index)];
}

// Lists cells in pool order, hidden ones included, which need not be the order on screen.
std::vector<UIReuseScrollViewCell*> UIReuseGrid::cells() const {
    std::vector<UIReuseScrollViewCell*> out;
    for (const Slot& slot : _slots)
        if (UIReuseScrollViewCell* cell = slot.cell.Get()) out.push_back(cell);
    return out;
}

UIReuseScrollViewCell* UIReuseGrid::GetCellForIndex(int index) const {
    for (const Slot& slot : _slots)
        if (slot.index == index && slot.object && slot.object->activeSelf()) return slot.cell.Get();
    return nullptr;
}

// Measures the whole list in the scroll view's space, not just the pooled cells. Ten lines of 50
// with the origin at 0 reach from 25 down to -475.
bool UIReuseGrid::ContentBounds(Engine::Vector2& min, Engine::Vector2& max) const {
    const UIScrollView* view = scrollView();
    if (!view) return false;
    const Engine::Vector3 origin = view->transform().InverseTransformPoint(transform().position());
    const float lines = static_cast<float>(lineCount());
    const float across = static_cast<float>(std::max(1, _columnCount));
    const float left = origin.x - _cellWidth * 0.5f;
    const float top = origin.y + _cellHeight * 0.5f;
    if (vertical()) {
        min = {left, top - lines * _cellHeight};
        max = {left + across * _cellWidth, top};
    } else {
        min = {left, top - across * _cellHeight};
        max = {left + lines * _cellWidth, top};
    }
    return true;
}

void UIReuseGrid::HookScrollView() {
    UIScrollView* view = scrollView();
    // This runs every frame, so a view that is already hooked is left alone.
    if (!view || _hookedView.Get() == view) return;
    _hookedView = view;
    // The provider can outlive the grid, so it holds a Ref and answers false once that is empty.
    Engine::Ref<UIReuseGrid> self(this);
    view->SetContentBoundsProvider([self](Engine::Vector2& min, Engine::Vector2& max) {
        UIReuseGrid* grid = self.Get();
        return grid && grid->ContentBounds(min, max);
    });
}

void UIReuseGrid::ResetPosition() {
    if (UIScrollView* view = scrollView()) {
        // Hooked first so that the view has this grid's bounds provider when it resets.
        HookScrollView();
        view->ResetPosition();
    }
    UpdateVisibleCells();
}

void UIReuseGrid::Start() {
    UpdateVisibleCells();
}

void UIReuseGrid::LateUpdate() {
    UpdateVisibleCells();
}

void UIReuseGrid::OnDestroy() {
    // Uses the view that was hooked, which may no longer be the grid's parent.
    if (UIScrollView* view = _hookedView.Get()) view->SetContentBoundsProvider(nullptr);
}

}  // namespace Widgets

ENGINE_REGISTER_COMPONENT(Widgets::UIReuseGrid)
