#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math/Vector2.h"

namespace Engine {
class GameObject;
}

namespace PawmarkBot {

class BotScreenshot;

// Plays the screens as a player's finger does: every press goes through the toolkit's event system
// at the widget's centre on screen, after checking that the same raycast a real touch goes through
// lands on that widget (or on the button it sits in), so that a covered or hidden button fails the
// script instead of being called behind the player's back.
//
// A target names an object by path ("LoginUI/Start", "/UI Root/LoginUI/Start": names of consecutive
// ancestors, matched against the end of the object's path; a leading '/' anchors the first name at a
// scene root), or by the text a label shows ("text:Sign up": the label's button, or the label; "Mine/List/
// text:CAT#3" only among the objects under that path).
// Among several matches, one that a touch at its centre reaches wins, then the one found last.
//
// Each action is a step that the runner calls once at once and then once a frame until it is done.
class BotScreenDriver {
public:
    struct Outcome {
        enum class Status { Running, Done, Failed, Invalid };
        Status status = Status::Done;
        std::string message;
        static Outcome Running() { return {Status::Running, ""}; }
        static Outcome Done() { return {Status::Done, ""}; }
        static Outcome Failed(std::string message) { return {Status::Failed, std::move(message)}; }
        static Outcome Invalid(std::string message) { return {Status::Invalid, std::move(message)}; }
    };
    using Step = std::function<Outcome()>;

    BotScreenDriver();
    ~BotScreenDriver();

    // Where screenshots go; without one the screenshot command reports that this build cannot draw.
    void SetScreenshot(std::unique_ptr<BotScreenshot> screenshot);

    // A tap (press and release at one point).
    Step Tap(const std::string& target);
    // A press held for some seconds before the release (press-and-hold drag items).
    Step Hold(const std::string& target, double seconds);
    // Taps an input field and types the text into it through the platform's text input.
    Step Type(const std::string& target, const std::string& text);
    // Presses the widget's centre, moves by (dx, dy) screen pixels (y up) over `frames` frames, releases.
    Step Drag(const std::string& target, float dx, float dy, int frames);
    // A key pressed and released: "back" (Escape), "return", "backspace".
    Step Key(const std::string& name);
    // Waits, or checks once, that a target is shown, hidden, or that its label reads a text.
    Step WaitShown(const std::string& target, bool shown);
    Step WaitText(const std::string& target, const std::string& text);
    Step ExpectShown(const std::string& target, bool shown);
    Step ExpectText(const std::string& target, const std::string& text);
    // Draws the next frame's end and writes it as PNG.
    Step Screenshot(const std::string& file);

    // ---- lookups (public for tests and for the runner's reports) ----

    // The object a target names; null with the reason when none (or only inactive ones) match.
    static Engine::GameObject* Find(const std::string& target, std::string& why);
    // "UI Root/LoginUI/Start".
    static std::string PathOf(const Engine::GameObject* object);
    // Active, and its widget (or one of its children's, for an object without one) visible.
    static bool IsShown(const Engine::GameObject* object);
    // What a target shows as text: its label, an input field's value, or the first label below it.
    static std::optional<std::string> TextOf(const Engine::GameObject* object);
    // The centre of the object's widget in screen pixels (from the bottom left); none without a widget
    // under a UIRoot.
    static std::optional<Engine::Vector2> ScreenPoint(const Engine::GameObject* object);
    // Where a touch on the object lands, or nothing with the reason (covered, off screen, no widget).
    static std::optional<Engine::Vector2> TouchPoint(const Engine::GameObject* object, std::string& why);

private:
    static std::vector<Engine::GameObject*> Candidates(const std::string& target);
    std::unique_ptr<BotScreenshot> _screenshot;
};

}  // namespace PawmarkBot
