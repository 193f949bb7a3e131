#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Touch.h"

// SDL's event; its header stays out of the engine's users (the game never sees SDL).
union SDL_Event;

namespace Engine {

// Turns SDL's input events into Engine::Input reports: the mouse (also as a touch, so the game's
// touch code works with a mouse), SDL touch fingers as touches, the keys the engine knows (Escape
// and the platform back key both as the back key), typed text and the wheel.
//
// SDL gives mouse positions in window points from the top left and finger positions from 0 to 1;
// Input wants drawable pixels from the bottom left, so the translator knows both sizes.
class SdlInputTranslator {
public:
    // The finger id that the left mouse button's touch carries.
    static constexpr int kMouseFingerId = 0;

    // The window's size in points and its drawable size in pixels (they differ on high-DPI screens).
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    // Reports one event to Engine::Input. False for an event that is not input.
    bool Handle(const SDL_Event& event);

    // Reports this frame's touches (call once per frame, after the events). A touch that began and
    // ended between two frames is reported as begun now and ended in the next frame, so the game
    // sees both.
    void EndFrame();

private:
    Vector2 PointToPixels(float x, float y) const;
    Vector2 NormalizedToPixels(float x, float y) const;
    void TouchDown(int64_t key, int fingerId, Vector2 position);
    void TouchMove(int64_t key, Vector2 position);
    void TouchUp(int64_t key, Vector2 position);
    int FingerIdFor(int64_t sdlFinger);

    struct Tracked {
        Touch touch;
        bool changed = false;     // began, moved or ended since the last report
        bool endPending = false;  // lifted in the frame it began: ends in the next report
    };

    int _windowWidth = 1;
    int _windowHeight = 1;
    int _drawableWidth = 1;
    int _drawableHeight = 1;
    // Keyed by SDL's finger id; the mouse's touch is kMouseKey.
    std::map<int64_t, Tracked> _touches;
    std::map<int64_t, int> _fingerIds;
    bool _touchesChanged = false;
};

}  // namespace Engine
