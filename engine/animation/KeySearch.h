#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Engine::Detail {

// The key span that holds `time`: index of the key at or before it and the fraction towards the
// next key (0 before the first key, 1 past the last: both clamp to an end key).
struct KeySpan {
    size_t index = 0;
    float fraction = 0.0f;
};

inline KeySpan FindKeySpan(const std::vector<float>& times, float time) {
    if (times.size() < 2 || !(time > times.front())) return {0, 0.0f};
    if (time >= times.back()) return {times.size() - 1, 0.0f};
    auto upper = std::upper_bound(times.begin(), times.end(), time);
    size_t next = static_cast<size_t>(upper - times.begin());
    size_t index = next - 1;
    float span = times[next] - times[index];
    float fraction = span > 0.0f ? (time - times[index]) / span : 0.0f;
    return {index, fraction};
}

}  // namespace Engine::Detail
