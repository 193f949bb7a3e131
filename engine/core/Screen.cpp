/*
 * Keeps the screen settings in one function-local static and hands them out through plain getters
 * and setters. The setters only store a value and call nothing in the platform, and no lock guards
 * the state.
 */
#include "engine/core/Screen.h"

namespace Engine {

namespace {
struct ScreenState {
    int width = 540;
    int height = 960;
    float dpi = 160.0f;
    bool neverSleep = false;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    bool fullScreen = false;
};
ScreenState& State() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}
float Screen::dpi() {
    return State().dpi;
}
void Screen::SetSize(int width, int height) {
    // Zero and negative sizes are ignored for each side on its own: SetSize(0, 720) at the
    // defaults gives 540 by 720.
    if (width > 0) State().width = width;
    if (height > 0) State().height = height;
}
void Screen::SetDpi(float dpi) {
    if (dpi > 0) State().dpi = dpi;
}
bool Screen::neverSleep() {
    return State().neverSleep;
}
void Screen::SetNeverSleep(bool neverSleep) {
    State().neverSleep = neverSleep;
}
ScreenOrientation Screen::orientation() {
    return State().orientation;
}
void Screen::SetOrientation(ScreenOrientation orientation) {
    State().orientation = orientation;
}
bool Screen::fullScreen() {
    return State().fullScreen;
}
void Screen::SetFullScreen(bool fullScreen) {
    State().fullScreen = fullScreen;
}

}  // namespace Engine
