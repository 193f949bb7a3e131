#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "widgets/IReuseCellData.h"

namespace Engine {
template <class T>
class TypeInfo;
}

namespace Widgets {

class UIReuseScrollViewCell;
class UIScrollView;

// A grid for long lists inside a scroll view: it builds only as many cells as the view can show
// (plus one spare line) from a cell template and, while the list scrolls, moves the cells that
// left the view to the rows coming into it and hands them those rows' records. Record r is always
// shown by the cell of slot r modulo the number of cells, so a scroll by one line changes only
// the cells of that line. The grid tells its scroll view the size of the whole list, so dragging,
// momentum and the spring back work as if every row existed.
//
// Lines run across the scroll direction: in a vertical view a line is a row of columnCount cells,
// in a horizontal one a column of columnCount cells.
class UIReuseGrid : public Engine::Component {
public:
    static void RegisterMembers(Engine::TypeInfo<UIReuseGrid>& t);

    // Resource path of the cell template (e.g. "Prefabs/Interface/Cell/MyCatCell").
    const std::string& cellTemplate() const { return _cellTemplate; }
    void SetCellTemplate(std::string path);
    // Builds cells from code instead of the template (the object must carry a cell component).
    void SetCellFactory(std::function<Engine::GameObject*(Engine::GameObject* parent)> factory);

    float cellWidth() const { return _cellWidth; }
    void SetCellWidth(float width) { _cellWidth = width; }
    float cellHeight() const { return _cellHeight; }
    void SetCellHeight(float height) { _cellHeight = height; }
    int columnCount() const { return _columnCount; }
    void SetColumnCount(int count) { _columnCount = count < 1 ? 1 : count; }

    // Appends a record (its index becomes its place in the list).
    void AddItem(std::shared_ptr<IReuseCellData> data, bool refresh = false);
    // Removes the record at an index; later records move up.
    void RemoveItem(int index, bool refresh = false);
    // Removes every record.
    void ClearItem(bool refresh = false);
    size_t Count() const { return _items.size(); }
    const std::vector<std::shared_ptr<IReuseCellData>>& GetItems() const { return _items; }
    std::shared_ptr<IReuseCellData> GetItem(int index) const;

    // Hands every visible cell its record again (the records' content changed).
    void UpdateAllCellData();
    // Places the cells for the current scroll position; only cells whose record changed are told.
    void UpdateVisibleCells();
    // Scrolls back to the first record.
    void ResetPosition();

    // The cells built so far, by slot.
    std::vector<UIReuseScrollViewCell*> cells() const;
    // The cell showing a record, or null when that record is not in view.
    UIReuseScrollViewCell* GetCellForIndex(int index) const;
    UIScrollView* scrollView() const;
    // Local position (in the grid) of record `index`'s cell centre.
    Engine::Vector3 CellPosition(int index) const;

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Slot {
        Engine::Ref<Engine::GameObject> object;
        Engine::Ref<UIReuseScrollViewCell> cell;
        int index = -1;  // the record shown, -1 for none
    };

    bool vertical() const;
    int lineCount() const;
    int VisibleLineCount() const;
    int FirstVisibleLine() const;
    void EnsureCells();
    void HookScrollView();
    bool ContentBounds(Engine::Vector2& min, Engine::Vector2& max) const;
    void Show(Slot& slot, int index, bool force);

    std::string _cellTemplate;
    float _cellWidth = 200.0f;
    float _cellHeight = 200.0f;
    int _columnCount = 1;
    int _extraLines = 1;

    std::function<Engine::GameObject*(Engine::GameObject*)> _factory;
    std::vector<std::shared_ptr<IReuseCellData>> _items;
    std::vector<Slot> _slots;
    Engine::Ref<UIScrollView> _hookedView;
    // A template that could not be built is not tried again every frame.
    bool _cellsFailed = false;
};

}  // namespace Widgets
