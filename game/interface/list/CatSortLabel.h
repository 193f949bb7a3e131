#pragma once

#include <cstdint>
#include <string>

namespace Pawmark::Interface {

// The text a sort box shows for a sort choice (CatSort value). Lists without prices (the player's own
// cats) show "전체" for the price sort too; every unknown value shows "전체".
class CatSortLabel {
public:
    static std::string For(int32_t sortIndex, bool withPrice);
};

}  // namespace Pawmark::Interface
