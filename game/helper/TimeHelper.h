#pragma once

#include <cstdint>
#include <string>

namespace Pawmark::Helper {

// Remaining times as countdown text.
class TimeHelper {
public:
    // Hours, minutes and seconds separated by ":", each at least two digits: 0 -> "00:00:00",
    // 3661 -> "01:01:01", 360000 -> "100:00:00"; a negative count -> "00:00:00".
    static std::string ConvertTimeToA(int64_t sec);
};

}  // namespace Pawmark::Helper
