#pragma once

#include <memory>
#include <string_view>

#include "engine/animation/AnimationClipSet.h"
#include "engine/core/GameObject.h"

namespace Engine {

// The clips that come with an object tree (the model importer puts one on each model's root); an
// Animator finds the clips its controller names here. Template field "clips": a resource path of an
// AnimationClipSet (a .gltf or .glb once the model library is registered).
class AnimationLibrary : public Component {
public:
    static void RegisterMembers(TypeInfo<AnimationLibrary>& t);

    const std::shared_ptr<AnimationClipSet>& clips() const { return _clips; }
    void SetClips(std::shared_ptr<AnimationClipSet> clips) { _clips = std::move(clips); }
    // The clip of that name, null when none.
    std::shared_ptr<AnimationClip> Find(std::string_view name) const {
        return _clips ? _clips->Find(name) : nullptr;
    }

private:
    std::shared_ptr<AnimationClipSet> _clips;
};

}  // namespace Engine
