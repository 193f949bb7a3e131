/*
 * Feeds hand-built SDL events to the translator and checks what the engine's Input then reports as
 * mouse, touches, keys, text and wheel. Each step passes through Frame: the events of one poll go
 * into the translator, its frame is closed, and Input begins its own frame, after which the tests
 * read Input's static getters. Input's state outlives a single Frame call, so a press, its
 * movement and its release are spread over successive calls whose order matters.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/platform/sdl/SdlInputTranslator.h"

namespace {

using Engine::Input;
using Engine::KeyCode;
using Engine::TouchPhase;
using Engine::Vector2;

// A 270 x 480 point window with a 540 x 960 pixel drawable (a 2x high-DPI screen).
class SdlInputTranslatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::World::Reset();
        // Both axes scale by 2 (540 / 270 and 960 / 480). A mouse point (x, y) is therefore
        // expected at pixel (2x, 960 - 2y), as SDL counts y down from the top and Input counts it
        // up from the bottom.
        translator.SetSizes(270, 480, 540, 960);
    }
    void TearDown() override { Engine::World::Reset(); }

    // Delivers the events as one poll, then runs the Input phase of a frame.
    void Frame(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events) translator.Handle(e);
        translator.EndFrame();
        Input::BeginFrame();
    }

    // SDL_Event is a union, so only the member that the type selects is filled in. A non-default
    // which marks the event as coming from another device, such as SDL_TOUCH_MOUSEID for a mouse
    // event made from a finger.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        return e;
    }
    // Finger coordinates are fractions of the window from its top left corner, not points as for
    // the mouse.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        return e;
    }

    Engine::SdlInputTranslator translator;
};

TEST_F(SdlInputTranslatorTest, MouseIsReportedInDrawablePixelsFromTheBottomAndAsATouch) {
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 10, 20)});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition().x, 20.0f);
    // 20 points down is 40 pixels down, which leaves 920 from the bottom.
    EXPECT_EQ(Input::mousePosition().y, 960.0f - 40.0f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Engine::SdlInputTranslator::kMouseFingerId);

    Frame({Mouse(SDL_MOUSEMOTION, 15, 20)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // 5 points to the right are 10 pixels.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 0));

    Frame({Mouse(SDL_MOUSEBUTTONUP, 15, 20)});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch is reported for one frame, so it takes an empty frame to see it gone.
    Frame({});
    EXPECT_EQ(Input::touchCount(), 0);

    // Moving without a button held is no touch.
    Frame({Mouse(SDL_MOUSEMOTION, 1, 1)});
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTranslatorTest, AClickBetweenTwoFramesBeginsInOneFrameAndEndsInTheNext) {
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), Mouse(SDL_MOUSEBUTTONUP, 12, 10)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The touch begins at the release point, not the press point: x is 12 * 2 = 24 and y is 960 -
    // 20 = 940.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(24, 940));
    Frame({});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame({});
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTranslatorTest, FingersAreTouchesWithSmallIdsAndNoDoubleFromSynthesisedMouse) {
    // SDL also makes up mouse events from the first finger; those must not add a second touch.
    Frame({Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f), Mouse(SDL_MOUSEBUTTONDOWN, 135, 120, SDL_TOUCH_MOUSEID),
           Finger(SDL_FINGERDOWN, 42, 0.0f, 1.0f)});
    ASSERT_EQ(Input::touchCount(), 2);
    std::vector<int> ids = {Input::GetTouch(0).fingerId, Input::GetTouch(1).fingerId};
    // Sorting keeps the check independent of the order in which Input lists its touches.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{1, 2}));
    for (const Engine::Touch& t : Input::touches()) {
        EXPECT_EQ(t.phase, TouchPhase::Began);
        if (t.position == Vector2(270, 720)) continue;  // 9001: half across, a quarter down
        EXPECT_EQ(t.position, Vector2(0, 0));           // 42: the bottom left corner
    }
    // The fingers also act as the left mouse button, even though the made-up click added no touch.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    // One finger moves, the other holds still; then the first lifts and its id is free again.
    Frame({Finger(SDL_FINGERMOTION, 42, 0.1f, 1.0f)});
    ASSERT_EQ(Input::touchCount(), 2);
    int moved = 0;
    int stationary = 0;
    for (const Engine::Touch& t : Input::touches()) {
        moved += t.phase == TouchPhase::Moved;
        stationary += t.phase == TouchPhase::Stationary;
    }
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(stationary, 1);
    // The lift needs a frame of its own: the touch of 9001 ends here and is gone in the next
    // frame, so the count there is 42 and 7 only.
    Frame({Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f)});
    Frame({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f)});
    ASSERT_EQ(Input::touchCount(), 2);
    for (const Engine::Touch& t : Input::touches()) {
        if (t.phase == TouchPhase::Began) {
            // Finger 7 takes over id 1, the lowest free one, rather than a new id 3, while 42
            // keeps id 2.
            EXPECT_EQ(t.fingerId, 1);
        }
    }
}

TEST_F(SdlInputTranslatorTest, KeysTextAndWheel) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    // Two SDL keys can share one engine key, as Escape and Return do here.
    const Case cases[] = {{SDLK_ESCAPE, KeyCode::Escape},       {SDLK_AC_BACK, KeyCode::Escape},
                          {SDLK_RETURN, KeyCode::Return},       {SDLK_KP_ENTER, KeyCode::Return},
                          {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_LEFT, KeyCode::LeftArrow}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sdl);
        Frame({Key(SDL_KEYDOWN, c.sdl)});
        EXPECT_TRUE(Input::GetKeyDown(c.key));
        // Releasing the key before the next case matters, because the next case may press the same
        // engine key and must see a fresh key down.
        Frame({Key(SDL_KEYUP, c.sdl)});
        EXPECT_TRUE(Input::GetKeyUp(c.key));
    }
    // The platform back key is the engine's back key.
    Frame({Key(SDL_KEYDOWN, SDLK_AC_BACK)});
    EXPECT_TRUE(Input::GetBackKeyDown());
    Frame({Key(SDL_KEYUP, SDLK_AC_BACK)});

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "냥");
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_Event other{};
    other.type = SDL_WINDOWEVENT;
    // An event the translator has no use for is answered with false.
    EXPECT_FALSE(translator.Handle(other));
    Frame({text, text, wheel});
    // Text events of one poll are joined in order instead of the last one replacing the others.
    EXPECT_EQ(Input::inputString(), "냥냥");
    // A flipped wheel reports its direction reversed, so y = 2 has to come out as -2.
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, -2));
}

}  // namespace
