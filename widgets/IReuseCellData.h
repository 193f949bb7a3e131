#pragma once

namespace Widgets {

// One record of a recycling grid: whatever a cell needs to draw one row. The grid numbers the
// records by their place in its list; a cell reads the number back to find its entry.
class IReuseCellData {
public:
    virtual ~IReuseCellData() = default;
    virtual int Index() const = 0;
    virtual void SetIndex(int index) = 0;
};

}  // namespace Widgets
