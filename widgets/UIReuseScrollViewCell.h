#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "widgets/IReuseCellData.h"
#include "widgets/UIEventHandler.h"

namespace Widgets {

class UIReuseGrid;

// The base of a cell of a recycling grid. The grid calls InitData once when it builds the cell
// (with the cell's slot number) and UpdateData every time it hands the cell a record (with the
// record's index, after index() and data() already give the new record); a tap calls OnSelect.
class UIReuseScrollViewCell : public Engine::Component, public UIEventHandler {
public:
    virtual void InitData(int cellIndex);
    virtual void UpdateData(int cellIndex, const std::shared_ptr<IReuseCellData>& data);
    virtual void OnSelect() {}

    // The index of the record shown; cells that keep their own index replace it.
    virtual int Index() const { return _cellIndex; }
    const std::shared_ptr<IReuseCellData>& data() const { return _data; }
    // The grid that owns the cell (its parent), or null.
    UIReuseGrid* grid() const;

    void OnPointerClick() override { OnSelect(); }

private:
    friend class UIReuseGrid;
    int _cellIndex = -1;
    std::shared_ptr<IReuseCellData> _data;
};

}  // namespace Widgets
