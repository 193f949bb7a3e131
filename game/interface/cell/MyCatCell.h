#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "widgets/UIReuseScrollViewCell.h"

namespace Widgets {
class UILabel;
}

namespace Pawmark::Interface {

// A plain reusable row with one label: it keeps the row index of its record and ignores taps.
class MyCatCell : public Widgets::UIReuseScrollViewCell {
public:
    void UpdateData(int cellIndex, const std::shared_ptr<Widgets::IReuseCellData>& data) override;
    int Index() const override { return _index; }
    Widgets::UILabel* label() const { return _label.Get(); }

    static void RegisterMembers(Engine::TypeInfo<MyCatCell>& info);

private:
    Engine::Ref<Widgets::UILabel> _label;
    int32_t _index = -1;
};

}  // namespace Pawmark::Interface
