/*
 * Derives the number of option flags, their names and the usual scale of a channel from applyType.
 */
#include "game/effect/CurveInfo.h"

namespace Pawmark::FXHelper {

int CurveInfo::GetValueCount() const {
    switch (applyType) {
        case ApplyType::Position:
        case ApplyType::Rotation:
            return 4;
        case ApplyType::Scale:
            return 3;
    }
    return 0;
}

std::string CurveInfo::GetValueName(int index) const {
    static const char* const kAxes[] = {"X", "Y", "Z"};
    if (index >= 0 && index < 3) return kAxes[index];
    if (index == 3 && applyType != ApplyType::Scale) return "World";
    return "";
}

void CurveInfo::SetDefaultValueScale() {
    // With the default curve from 0 to 1, this makes a rotation channel span 360.
    valueScale = applyType == ApplyType::Rotation ? 360.0f : 1.0f;
}

}  // namespace Pawmark::FXHelper
