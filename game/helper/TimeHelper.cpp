/*
 * Builds countdown text by taking whole hours, then minutes, out of the seconds: 3661 leaves 61,
 * then 1.
 */
#include "game/helper/TimeHelper.h"

namespace Pawmark::Helper {

std::string TimeHelper::ConvertTimeToA(int64_t sec) {
    std::string text;
    if (sec >= 3600) {
        // Below 36000 seconds the hour count has one digit and needs a padding zero.
        if (sec < 36000) text += "0";
        text += std::to_string(sec / 3600) + ":";
        sec %= 3600;
    } else {
        text += "00:";
    }
    if (sec >= 60) {
        if (sec < 600) text += "0";
        text += std::to_string(sec / 60) + ":";
        sec %= 60;
    } else {
        text += "00:";
    }
    if (sec <= 0) {
        text += "00";
    } else {
        if (sec <= 9) text += "0";
        text += std::to_string(sec);
    }
    return text;
}

}  // namespace Pawmark::Helper
