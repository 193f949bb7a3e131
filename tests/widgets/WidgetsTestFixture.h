/*
 * Sets up a small UI world around each widget test and gives tests shorthand for building widgets
 * and driving a pointer. WidgetsFixture prepares the world, the screen, a temporary resources
 * folder, the log sink and a UIRoot in SetUp; TearDown clears the world, puts the log back and
 * deletes the folder. A Recorder put on an object gathers the callbacks made to it, and error log
 * lines collect in the fixture. A test therefore acts through the helpers, steps some frames and
 * then reads these fields.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "widgets/UICamera.h"
#include "widgets/UIRoot.h"
#include "widgets/UIWidget.h"
#include "widgets/WidgetsRegistration.h"

namespace WidgetsTest {

// Records the calls that delegates and broadcasts make through the method table.
class Recorder : public Engine::Component {
public:
    // The strings are the names that callers look the methods up by, so renaming one here breaks
    // the delegates and broadcasts that use it.
    static void RegisterMembers(Engine::TypeInfo<Recorder>& t) {
        t.Method("ButtonClickCallback", &Recorder::ButtonClickCallback);
        t.Method("SetAmount", &Recorder::SetAmount);
        t.Method("OnTextChanged", &Recorder::OnTextChanged);
        t.Method("OnTextSubmit", &Recorder::OnTextSubmit);
        t.Method("OnToggleValueChanged", &Recorder::OnToggleValueChanged);
        t.Method("OnLocalize", &Recorder::OnLocalize);
    }
    void ButtonClickCallback() { ++clicks; }
    void SetAmount(int amount) { amounts.push_back(amount); }
    void OnTextChanged(const std::string& text) { changes.push_back(text); }
    void OnTextSubmit(const std::string& text) { submits.push_back(text); }
    void OnToggleValueChanged(bool value) { toggles.push_back(value); }
    void OnLocalize() { ++localized; }

    int clicks = 0;
    int localized = 0;
    std::vector<int> amounts;
    std::vector<std::string> changes;
    std::vector<std::string> submits;
    std::vector<bool> toggles;
};

// A clean world with a 720 x 1280 screen and one UIRoot of design height 1280, so one screen
// pixel is one unit of the root and the screen centre is the root's origin.
class WidgetsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::World::Reset();
        Widgets::UICamera::Reset();
        // At() adds 360 and 640, half of this size, so the two must change together: At(0, 0) is
        // the screen point (360, 640).
        Engine::Screen::SetSize(720, 1280);
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "pawmark-widgets-XXXXXX").string();
        // mkdtemp overwrites the six X characters in the buffer it is given, so the pattern is
        // copied into a writable, null-terminated array.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        _dir = mkdtemp(name.data());
        fs::create_directories(_dir + "/Resources");
        Engine::Resources::SetRoot(_dir + "/Resources");
        Engine::Debug::SetQuiet(true);
        // The sink captures this fixture, so TearDown must put the previous one back before the
        // fixture is destroyed.
        _previousSink = Engine::Debug::SetSink([this](bool isError, std::string_view line) {
            if (isError) errors.emplace_back(line);
        });
        Widgets::WidgetsRegistration::RegisterAll();
        Engine::RegisterComponent<Recorder>();
        rootObject = Engine::GameObject::Create("UI Root");
        root = rootObject->AddComponent<Widgets::UIRoot>();
    }
    void TearDown() override {
        // The world is cleared while the fixture's sink is still in place, so an error logged by
        // that clearing still reaches errors.
        Engine::World::Reset();
        Widgets::UICamera::Reset();
        Engine::Debug::SetSink(_previousSink);
        Engine::Debug::SetQuiet(false);
        std::filesystem::remove_all(_dir);
    }

    // A plain widget of a size at a local position.
    static Engine::GameObject* MakeWidget(Engine::GameObject* parent, const std::string& name, int width,
                                          int height, Engine::Vector3 position = {}, int depth = 0) {
        Engine::GameObject* object = Engine::GameObject::Create(name, parent);
        auto* widget = object->AddComponent<Widgets::UIWidget>();
        widget->SetDimensions(width, height);
        widget->SetDepth(depth);
        object->transform().SetLocalPosition(position);
        return object;
    }

    // A point in root units as a screen point.
    static Engine::Vector2 At(float x, float y) { return {x + 360.0f, y + 640.0f}; }

    // Presses at `from`, moves to `to` in steps of at most `step` pixels, releases there.
    static void DragPointer(Engine::Vector2 from, Engine::Vector2 to, float step = 10.0f, int pointer = 0) {
        Widgets::UICamera::InjectPress(from, pointer);
        const Engine::Vector2 d = to - from;
        // A drag of 25 pixels with step 10 gives ceil(2.5) = 3 moves, at 1/3, 2/3 and the full
        // way. A drag of no length still makes one move.
        const int steps = std::max(1, static_cast<int>(std::ceil(d.magnitude() / step)));
        for (int i = 1; i <= steps; ++i)
            Widgets::UICamera::InjectMove(from + d * (static_cast<float>(i) / static_cast<float>(steps)),
                                          pointer);
        Widgets::UICamera::InjectRelease(to, pointer);
    }

    static void Frames(int count, float delta = 1.0f / 60.0f) { Engine::World::StepFrames(count, delta); }

    // Missing folders in the relative path are made first. The stream is a temporary that closes
    // at the end of its statement, so the text is written out before this returns.
    void WriteResource(const std::string& relative, const std::string& text) {
        std::filesystem::path p = _dir + "/Resources/" + relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }

    Engine::GameObject* rootObject = nullptr;
    Widgets::UIRoot* root = nullptr;
    std::vector<std::string> errors;

private:
    std::string _dir;
    Engine::Debug::Sink _previousSink;
};

}  // namespace WidgetsTest
