#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/BoneCurves.h"

namespace Engine {

class GameObject;

// Keyframed local transforms of a set of objects over time: a name, a length, a loop flag and one
// BoneCurves per animated object.
class AnimationClip {
public:
    explicit AnimationClip(std::string name = {}) : _name(std::move(name)) {}

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Seconds: the one set, else the time of the last key of any curve.
    float length() const;
    void SetLength(float seconds) { _length = seconds; }
    bool isLooping() const { return _loop; }
    void SetLooping(bool loop) { _loop = loop; }

    const std::vector<BoneCurves>& bones() const { return _bones; }
    // The curves for that path, added empty when absent.
    BoneCurves& AddBone(std::string_view path);
    const BoneCurves* FindBone(std::string_view path) const;

    // The clip time for `seconds` of play: wrapped into [0, length] when looping, else clamped.
    float WrapTime(float seconds, bool loop) const;
    // Poses the objects below `root` as the clip has them at `seconds` (wrapped by the clip's own
    // loop flag). Curves whose object is missing are skipped.
    void SampleAnimation(GameObject* root, float seconds) const;

    // The object a curve path leads to: `root`'s descendant at that path, else the first object
    // below `root` (depth first, root included) named like the path's last segment; null when none.
    static GameObject* FindBoneObject(GameObject* root, std::string_view path);

private:
    std::string _name;
    float _length = -1.0f;
    bool _loop = false;
    std::vector<BoneCurves> _bones;
};

}  // namespace Engine
