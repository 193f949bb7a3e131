#pragma once

namespace Engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// The size of the window (or of the headless surface) in pixels; the platform backend keeps it.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    // Asked for by the game (portrait, keep awake); a backend honours it where it can.
    static bool neverSleep();
    static void SetNeverSleep(bool neverSleep);
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation orientation);
    static bool fullScreen();
    static void SetFullScreen(bool fullScreen);
};

}  // namespace Engine
