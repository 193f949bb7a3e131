#pragma once

#include "game/common/Grade.h"

namespace Pawmark::Common {

class GradeExtensions {
public:
    // True when grade is strictly above targetGrade by number (S above A; never above itself).
    static constexpr bool IsGreaterThen(Grade grade, Grade targetGrade) {
        return static_cast<int32_t>(grade) > static_cast<int32_t>(targetGrade);
    }
};

}  // namespace Pawmark::Common
