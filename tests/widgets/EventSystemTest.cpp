#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "tests/widgets/WidgetsTestFixture.h"
#include "widgets/EventDelegate.h"
#include "widgets/UIAnchor.h"
#include "widgets/UIButton.h"
#include "widgets/UICamera.h"
#include "widgets/UIDragDropItem.h"
#include "widgets/UIDragDropSurface.h"
#include "widgets/UIDragObject.h"
#include "widgets/UIEventListener.h"
#include "widgets/UIPanel.h"

namespace WidgetsTest {
namespace {

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
using Widgets::EventDelegate;
using Widgets::UICamera;

class UIEventSystemTest : public WidgetsFixture {
protected:
    // A button widget whose clicks are appended to `clicked` under its name.
    GameObject* Button(GameObject* parent, const std::string& name, int w, int h, Vector3 pos, int depth) {
        GameObject* object = MakeWidget(parent, name, w, h, pos, depth);
        auto* button = object->AddComponent<Widgets::UIButton>();
        EventDelegate::Add(button->onClick, EventDelegate([this, name] { clicked.push_back(name); }));
        return object;
    }
    std::vector<std::string> clicked;
};

TEST_F(UIEventSystemTest, TheTopmostOfOverlappingWidgetsTakesTheClick) {
    // A at the centre, B overlapping its right half with a higher depth.
    Button(rootObject, "A", 200, 200, {0, 0, 0}, 1);
    GameObject* b = Button(rootObject, "B", 200, 200, {100, 0, 0}, 5);

    UICamera::InjectTap(At(50, 0));   // inside both
    UICamera::InjectTap(At(-80, 0));  // inside A only
    UICamera::InjectTap(At(180, 0));  // inside B only
    UICamera::InjectTap(At(400, 0));  // outside both
    EXPECT_EQ(clicked, (std::vector<std::string>{"B", "A", "B"}));

    // A deeper panel beats a higher widget depth.
    clicked.clear();
    GameObject* popup = Engine::GameObject::Create("Popup", rootObject);
    popup->AddComponent<Widgets::UIPanel>()->SetDepth(10);
    Button(popup, "C", 300, 300, {0, 0, 0}, 0);
    UICamera::InjectTap(At(50, 0));
    // An inactive widget on top takes nothing.
    popup->SetActive(false);
    UICamera::InjectTap(At(50, 0));
    EXPECT_EQ(clicked, (std::vector<std::string>{"C", "B"}));
    EXPECT_EQ(UICamera::Raycast(At(50, 0)), b);

    // A popup closed by a click stops taking events at once, not only at the end of the frame.
    popup->SetActive(true);
    Engine::GameObject::Destroy(popup);
    UICamera::InjectTap(At(50, 0));
    EXPECT_EQ(clicked.back(), "B");
}

TEST_F(UIEventSystemTest, AHitAreaWithoutHandlersBlocksWhatLiesBelow) {
    Button(rootObject, "Below", 200, 200, {0, 0, 0}, 0);
    GameObject* dim = MakeWidget(rootObject, "Dim", 720, 1280, {0, 0, 0}, 50);
    // A plain widget is no target until it asks to be one.
    UICamera::InjectTap(At(0, 0));
    dim->GetComponent<Widgets::UIWidget>()->SetRaycastTarget(true);
    UICamera::InjectTap(At(0, 0));
    EXPECT_EQ(clicked, (std::vector<std::string>{"Below"}));
    EXPECT_EQ(UICamera::Raycast(At(0, 0)), dim);
    EXPECT_EQ(UICamera::hoveredObject(), dim);
}

TEST_F(UIEventSystemTest, AMovePastTheDragThresholdIsADragAndNoClick) {
    GameObject* object = Button(rootObject, "Button", 300, 300, {0, 0, 0}, 0);
    auto* listener = Widgets::UIEventListener::Get(object);
    int dragStarts = 0, dragEnds = 0, releases = 0;
    EventDelegate::Add(listener->onDragStart, EventDelegate([&] { ++dragStarts; }));
    EventDelegate::Add(listener->onDragEnd, EventDelegate([&] { ++dragEnds; }));
    EventDelegate::Add(listener->onRelease, EventDelegate([&] { ++releases; }));
    const float threshold = UICamera::touchDragThreshold();

    struct Case {
        float distance;
        bool clicks;
    };
    for (const Case& c : {Case{threshold * 0.5f, true}, Case{threshold + 5.0f, false}, Case{120.0f, false}}) {
        SCOPED_TRACE(c.distance);
        clicked.clear();
        const int startsBefore = dragStarts;
        DragPointer(At(0, 0), At(c.distance, 0), 4.0f);
        EXPECT_EQ(clicked.size(), c.clicks ? 1u : 0u);
        EXPECT_EQ(dragStarts - startsBefore, c.clicks ? 0 : 1);
    }
    EXPECT_EQ(dragEnds, 2);
    EXPECT_EQ(releases, 3);
    EXPECT_FALSE(UICamera::isDragging());
}

TEST_F(UIEventSystemTest, ReleasingElsewhereOrCancellingGivesNoClick) {
    GameObject* object = Button(rootObject, "Button", 100, 100, {0, 0, 0}, 0);
    // Released outside the button: no click (the threshold is raised so that it is no drag).
    UICamera::SetTouchDragThreshold(1000.0f);
    UICamera::InjectPress(At(0, 0));
    UICamera::InjectRelease(At(300, 0));
    UICamera::SetTouchDragThreshold(20.0f);
    // A handler cancels the click of the current touch.
    auto* listener = Widgets::UIEventListener::Get(object);
    EventDelegate::Add(listener->onPress, EventDelegate([](const Engine::MethodArg& arg) {
                           if (arg.AsBool() && *arg.AsBool()) UICamera::CancelClick();
                       }));
    UICamera::InjectTap(At(0, 0));
    EXPECT_TRUE(clicked.empty());
    // Without the cancelling handler the same tap clicks.
    listener->onPress.clear();
    UICamera::InjectTap(At(0, 0));
    UICamera::InjectPress(At(0, 0), 3);
    UICamera::InjectCancel(3);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Button"}));
}

TEST_F(UIEventSystemTest, ClippedPartsOfAPanelTakeNoEvents) {
    GameObject* view = Engine::GameObject::Create("View", rootObject);
    auto* panel = view->AddComponent<Widgets::UIPanel>();
    panel->SetClipping(Widgets::Clipping::SoftClip);
    panel->SetBaseClipRegion({0, 0, 200, 200});
    Button(view, "Inside", 100, 100, {0, 0, 0}, 0);
    Button(view, "Outside", 100, 100, {0, 300, 0}, 0);
    UICamera::InjectTap(At(0, 0));
    UICamera::InjectTap(At(0, 300));
    // Moving the clip window over it makes it reachable.
    panel->SetClipOffset({0, 300});
    UICamera::InjectTap(At(0, 300));
    EXPECT_EQ(clicked, (std::vector<std::string>{"Inside", "Outside"}));
}

TEST_F(UIEventSystemTest, EventsReachMethodTablesByName) {
    GameObject* object = MakeWidget(rootObject, "Plain", 100, 100);
    // A component with a method named like an event makes its widget a target.
    class Clickable : public Engine::Component {
    public:
        static void RegisterMembers(Engine::TypeInfo<Clickable>& t) {
            t.Method("OnClick", &Clickable::OnClick);
            t.Method("OnPress", &Clickable::OnPress);
        }
        void OnClick() { ++clicks; }
        void OnPress(bool pressed) { presses.push_back(pressed); }
        int clicks = 0;
        std::vector<bool> presses;
    };
    auto* clickable = object->AddComponent<Clickable>();
    UICamera::InjectTap(At(10, 10));
    EXPECT_EQ(clickable->clicks, 1);
    EXPECT_EQ(clickable->presses, (std::vector<bool>{true, false}));
}

TEST_F(UIEventSystemTest, RootMapsScreenPixelsToDesignUnits) {
    Engine::Screen::SetSize(1080, 1920);
    root->UpdateScale();
    EXPECT_FLOAT_EQ(root->pixelSizeAdjustment(), 1280.0f / 1920.0f);
    const Vector2 corner = root->ScreenToRoot({1080, 1920});
    EXPECT_NEAR(corner.x, 360.0f, 1e-3f);
    EXPECT_NEAR(corner.y, 640.0f, 1e-3f);
    EXPECT_NEAR(root->transform().localScale().x, 2.0f / 1280.0f, 1e-7f);
    // A widget in design units is hit at the scaled screen point.
    Button(rootObject, "Corner", 100, 100, {310, 590, 0}, 0);
    UICamera::InjectTap({1080 - 20, 1920 - 20});
    EXPECT_EQ(clicked, (std::vector<std::string>{"Corner"}));
    const Vector2 back = root->WorldToScreen(root->ScreenToWorld({100, 200}));
    EXPECT_NEAR(back.x, 100.0f, 1e-2f);
    EXPECT_NEAR(back.y, 200.0f, 1e-2f);

    // Fitting the width: a screen narrower than the design grows the visible height.
    Engine::Screen::SetSize(720, 1600);
    root->SetFitWidth(true);
    EXPECT_EQ(root->activeHeight(), 1600);
    root->SetFitWidth(false);
    EXPECT_EQ(root->activeHeight(), 1280);
}

TEST_F(UIEventSystemTest, AnInterfaceCameraDecidesWherePointsLand) {
    GameObject* cameraObject = Engine::GameObject::Create("Camera", rootObject);
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(1.0f);
    // A camera of size 1 at the root shows the design height, as without one.
    Engine::Vector2 top = root->ScreenToRoot({360, 1280});
    EXPECT_NEAR(top.x, 0.0f, 1e-2f);
    EXPECT_NEAR(top.y, 640.0f, 1e-2f);
    // Half the size shows half the height, so the screen's top edge is at 320.
    camera->SetOrthographicSize(0.5f);
    top = root->ScreenToRoot({360, 1280});
    EXPECT_NEAR(top.y, 320.0f, 1e-2f);
    EXPECT_NEAR(root->visibleRect().height, 640.0f, 1e-2f);
    // A viewport of the middle half of the screen (bars above and below).
    camera->SetOrthographicSize(1.0f);
    camera->SetRect({0.0f, 0.25f, 1.0f, 0.5f});
    EXPECT_NEAR(root->ScreenToRoot({360, 960}).y, 640.0f, 1e-2f);
    EXPECT_NEAR(root->ScreenToRoot({360, 640}).y, 0.0f, 1e-2f);
    // Events follow the same mapping, and back again.
    Button(rootObject, "Top", 100, 100, {0, 600, 0}, 0);
    UICamera::InjectTap({360, 950});
    EXPECT_EQ(clicked, (std::vector<std::string>{"Top"}));
    const Vector2 back = root->WorldToScreen(root->ScreenToWorld({100, 700}));
    EXPECT_NEAR(back.x, 100.0f, 1e-2f);
    EXPECT_NEAR(back.y, 700.0f, 1e-2f);
}

TEST_F(UIEventSystemTest, AnchorsFollowTheEdgesOfTheScreen) {
    GameObject* bar = MakeWidget(rootObject, "TopBar", 100, 40);
    auto* anchor = bar->AddComponent<Widgets::UIAnchor>();
    anchor->SetSide(Widgets::Pivot::TopLeft);
    anchor->SetPixelOffset({10, -10});
    Frames(1);
    EXPECT_NEAR(bar->transform().localPosition().x, -350.0f, 1e-2f);
    EXPECT_NEAR(bar->transform().localPosition().y, 630.0f, 1e-2f);
    // A taller screen of the same design height is narrower in design units.
    Engine::Screen::SetSize(720, 1600);
    Frames(1);
    EXPECT_NEAR(bar->transform().localPosition().x, -288.0f + 10.0f, 1e-2f);
    EXPECT_NEAR(bar->transform().localPosition().y, 630.0f, 1e-2f);
}

TEST_F(UIEventSystemTest, ADragObjectPullsItsTargetAlongItsAxis) {
    GameObject* drawer = Engine::GameObject::Create("Drawer", rootObject);
    GameObject* handle = MakeWidget(drawer, "Handle", 200, 60);
    auto* drag = handle->AddComponent<Widgets::UIDragObject>();
    drag->SetTarget(drawer);
    drag->SetDragMovement({0, 1, 0});
    int released = 0;
    EventDelegate::Add(drag->onRelease, EventDelegate([&] { ++released; }));
    DragPointer(At(0, 0), At(50, 300), 10.0f);
    // Up only, and less the movement that started the drag.
    EXPECT_FLOAT_EQ(drawer->transform().localPosition().x, 0.0f);
    EXPECT_GT(drawer->transform().localPosition().y, 260.0f);
    EXPECT_LE(drawer->transform().localPosition().y, 300.0f);
    EXPECT_EQ(released, 1);
}

TEST_F(UIEventSystemTest, ADraggedItemIsDroppedOnTheSurfaceUnderThePointer) {
    GameObject* surfaceObject = MakeWidget(rootObject, "Bowl", 200, 200, {0, 300, 0}, 0);
    auto* surface = surfaceObject->AddComponent<Widgets::UIDragDropSurface>();
    std::vector<GameObject*> dropped;
    EventDelegate::Add(surface->onDrop, EventDelegate([&](const Engine::MethodArg& arg) {
                           if (auto p = arg.AsObject()) dropped.push_back(*p);
                       }));
    GameObject* item = MakeWidget(rootObject, "Snack", 100, 100, {0, -300, 0}, 1);
    item->AddComponent<Widgets::UIDragDropItem>();

    UICamera::InjectPress(At(0, -300));
    for (int y = -290; y <= 300; y += 10) UICamera::InjectMove(At(0, static_cast<float>(y)));
    // While dragged, the item follows the pointer (less the threshold that started the drag).
    EXPECT_GT(item->transform().localPosition().y, 200.0f);
    EXPECT_EQ(UICamera::hoveredObject(), surfaceObject);
    UICamera::InjectRelease(At(0, 300));
    EXPECT_EQ(dropped, (std::vector<GameObject*>{item}));
    EXPECT_FLOAT_EQ(item->transform().localPosition().y, -300.0f);

    // Dropped on nothing, the surface hears nothing.
    DragPointer(At(0, -300), At(300, -300));
    EXPECT_EQ(dropped.size(), 1u);
}

TEST_F(UIEventSystemTest, ACloningItemDragsACopyAndKeepsItsPlace) {
    WriteResource("Prefabs/Test/SnackClone.prefab.json", R"({"name": "SnackClone", "components": [
        {"type": "UIWidget", "fields": {"width": 100, "height": 100, "depth": 9}}, {"type": "UIDragDropItem"}]})");
    GameObject* surfaceObject = MakeWidget(rootObject, "Bowl", 200, 200, {0, 300, 0}, 0);
    auto* surface = surfaceObject->AddComponent<Widgets::UIDragDropSurface>();
    std::vector<std::string> dropped;
    EventDelegate::Add(surface->onDrop, EventDelegate([&](const Engine::MethodArg& arg) {
                           if (auto p = arg.AsObject()) dropped.push_back((*p)->name());
                       }));
    GameObject* item = MakeWidget(rootObject, "Snack", 100, 100, {0, -300, 0}, 1);
    auto* drag = item->AddComponent<Widgets::UIDragDropItem>();
    drag->SetCloneOnDrag(true);
    drag->SetCloneTemplate("Prefabs/Test/SnackClone");

    UICamera::InjectPress(At(0, -300));
    for (int y = -290; y <= 300; y += 10) UICamera::InjectMove(At(0, static_cast<float>(y)));
    GameObject* clone = rootObject->FindChild("SnackClone");
    ASSERT_NE(clone, nullptr);
    EXPECT_GT(clone->transform().localPosition().y, 200.0f);
    EXPECT_FLOAT_EQ(item->transform().localPosition().y, -300.0f);
    UICamera::InjectRelease(At(0, 300));
    EXPECT_EQ(dropped, (std::vector<std::string>{"SnackClone"}));
    EXPECT_TRUE(clone->IsDestroyed());
    Frames(1);
    EXPECT_EQ(rootObject->FindChild("SnackClone"), nullptr);
    EXPECT_FLOAT_EQ(item->transform().localPosition().y, -300.0f);
}

TEST_F(UIEventSystemTest, EngineInputDrivesTheEventSystem) {
    Button(rootObject, "Button", 100, 100, {0, 0, 0}, 0);
    const auto mouseClick = [] {
        Engine::Input::SetMousePosition(At(0, 0));
        Engine::Input::SetMouseButton(0, true);
        Frames(1);
        Engine::Input::SetMouseButton(0, false);
        Frames(1);
    };
    const auto touchTap = [] {
        Engine::Input::SetTouches({Engine::Touch{1, At(0, 0), {}, Engine::TouchPhase::Began, 1}});
        Frames(1);
        Engine::Input::SetTouches({Engine::Touch{1, At(0, 0), {}, Engine::TouchPhase::Ended, 1}});
        Frames(1);
    };
    // Without a UICamera component the roots read the input.
    mouseClick();
    touchTap();
    EXPECT_EQ(clicked.size(), 2u);
    // A UICamera component takes over, with its choices: here touches only.
    auto* camera = Engine::GameObject::Create("Camera", rootObject)->AddComponent<UICamera>();
    camera->SetEnabled(true);
    ASSERT_TRUE(camera->SetField("useMouse", Engine::JsonValue(false)));
    mouseClick();
    EXPECT_EQ(clicked.size(), 2u);
    touchTap();
    EXPECT_EQ(clicked.size(), 3u);
}

}  // namespace
}  // namespace WidgetsTest
