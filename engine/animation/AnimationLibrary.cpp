/*
 * Maps the "clips" field onto the member itself, not through SetClips.
 */
#include "engine/animation/AnimationLibrary.h"

namespace Engine {

void AnimationLibrary::RegisterMembers(TypeInfo<AnimationLibrary>& t) {
    t.Field("clips", &AnimationLibrary::_clips);
}

}  // namespace Engine
