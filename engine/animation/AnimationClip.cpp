/*
 * Poses an object hierarchy from curves stored per bone path. SampleAnimation brings the time into
 * the clip with WrapTime, looks up each bone's object with FindBoneObject and writes the evaluated
 * values to its local transform. Lookups are repeated on each sample, so changes to the hierarchy
 * take effect at once.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/math/Mathf.h"

namespace Engine {

namespace {
// Depth first, starting with the object itself; among duplicate names the first in child order
// wins.
GameObject* FindByName(GameObject* object, std::string_view name) {
    if (object->name() == name) return object;
    for (size_t i = 0; i < object->childCount(); ++i)
        if (GameObject* found = FindByName(object->GetChild(i), name)) return found;
    return nullptr;
}
}  // namespace

// A negative stored length means none was set, and the latest key of any curve is used. No bones
// gives 0.
float AnimationClip::length() const {
    if (_length >= 0.0f) return _length;
    float last = 0.0f;
    for (const BoneCurves& b : _bones)
        last = std::max({last, b.position.lastTime(), b.rotation.lastTime(), b.scale.lastTime()});
    return last;
}

// A path already present returns its existing curves, so paths stay unique.
BoneCurves& AnimationClip::AddBone(std::string_view path) {
    for (BoneCurves& b : _bones)
        if (b.path == path) return b;
    _bones.push_back(BoneCurves{std::string(path), {}, {}, {}});
    return _bones.back();
}

const BoneCurves* AnimationClip::FindBone(std::string_view path) const {
    for (const BoneCurves& b : _bones)
        if (b.path == path) return &b;
    return nullptr;
}

float AnimationClip::WrapTime(float seconds, bool loop) const {
    float len = length();
    // Written as a negation so that a NaN length is caught too. For a length of 2, a time of 5
    // gives 1 when looping and 2 otherwise.
    if (!(len > 0.0f) || !std::isfinite(seconds)) return 0.0f;
    if (loop) return Mathf::Repeat(seconds, len);  // a whole number of loops is the start again
    return Mathf::Clamp(seconds, 0.0f, len);
}

void AnimationClip::SampleAnimation(GameObject* root, float seconds) const {
    if (!root) return;
    float t = WrapTime(seconds, _loop);
    for (const BoneCurves& b : _bones) {
        GameObject* target = FindBoneObject(root, b.path);
        if (!target) continue;
        Transform& tr = target->transform();
        // A channel without keys leaves that part of the transform as it was.
        if (!b.position.empty()) tr.SetLocalPosition(b.position.Evaluate(t));
        if (!b.rotation.empty()) tr.SetLocalRotation(b.rotation.Evaluate(t));
        if (!b.scale.empty()) tr.SetLocalScale(b.scale.Evaluate(t));
    }
}

GameObject* AnimationClip::FindBoneObject(GameObject* root, std::string_view path) {
    if (!root) return nullptr;
    if (path.empty()) return root;
    if (GameObject* exact = root->FindChild(path)) return exact;
    // When the full path is not found, the last part is searched for anywhere under the root:
    // "Hips/Spine/Head" falls back to "Head". A path ending in a slash has no last part and finds
    // nothing.
    size_t slash = path.rfind('/');
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (last.empty()) return nullptr;
    return FindByName(root, last);
}

}  // namespace Engine
