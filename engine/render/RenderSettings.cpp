/*
 * Keeps one ambient colour for the whole process in a function-local static, made from the default
 * at first use and restored by Reset.
 */
#include "engine/render/RenderSettings.h"

namespace Engine {

namespace {
const Color kDefaultAmbient{0.35f, 0.35f, 0.38f, 1.0f};
Color& Ambient() {
    static Color c = kDefaultAmbient;
    return c;
}
}  // namespace

Color RenderSettings::ambientLight() {
    return Ambient();
}
void RenderSettings::SetAmbientLight(Color c) {
    Ambient() = c;
}
void RenderSettings::Reset() {
    Ambient() = kDefaultAmbient;
}

}  // namespace Engine
