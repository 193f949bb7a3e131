/*
 * Add drops a null clip because Find dereferences every entry it passes while walking the list in
 * insertion order.
 */
#include "engine/animation/AnimationClipSet.h"

namespace Engine {

void AnimationClipSet::Add(std::shared_ptr<AnimationClip> clip) {
    if (clip) _clips.push_back(std::move(clip));
}

std::shared_ptr<AnimationClip> AnimationClipSet::Find(std::string_view name) const {
    for (const auto& c : _clips)
        if (c->name() == name) return c;
    return nullptr;
}

}  // namespace Engine
