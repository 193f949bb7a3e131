/*
 * Keeps the row index of the record last given to the cell, or -1 without one; the label's text is
 * left to users of label().
 */
#include "game/interface/cell/MyCatCell.h"

#include "widgets/IReuseCellData.h"
#include "widgets/UILabel.h"

namespace Pawmark::Interface {

void MyCatCell::UpdateData(int cellIndex, const std::shared_ptr<Widgets::IReuseCellData>& data) {
    UIReuseScrollViewCell::UpdateData(cellIndex, data);
    _index = data ? data->Index() : -1;
}

void MyCatCell::RegisterMembers(Engine::TypeInfo<MyCatCell>& info) {
    info.Field("_label", &MyCatCell::_label);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::MyCatCell)
