#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace Engine {

// A list of clips loaded together (a model's animations), looked up by clip name.
class AnimationClipSet {
public:
    AnimationClipSet() = default;
    explicit AnimationClipSet(std::vector<std::shared_ptr<AnimationClip>> clips) : _clips(std::move(clips)) {}

    const std::vector<std::shared_ptr<AnimationClip>>& clips() const { return _clips; }
    void Add(std::shared_ptr<AnimationClip> clip);
    // The first clip of that name, null when none.
    std::shared_ptr<AnimationClip> Find(std::string_view name) const;
    bool empty() const { return _clips.empty(); }

private:
    std::vector<std::shared_ptr<AnimationClip>> _clips;
};

}  // namespace Engine
