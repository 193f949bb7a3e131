#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "tests/widgets/WidgetsTestFixture.h"
#include "widgets/IReuseCellData.h"
#include "widgets/SpringPanel.h"
#include "widgets/UICenterOnChild.h"
#include "widgets/UIDragDropItem.h"
#include "widgets/UIDragScrollView.h"
#include "widgets/UIGrid.h"
#include "widgets/UIPanel.h"
#include "widgets/UIReuseGrid.h"
#include "widgets/UIReuseScrollViewCell.h"
#include "widgets/UIScrollView.h"
#include "widgets/UITools.h"

namespace WidgetsTest {
namespace {

using Engine::GameObject;
using Engine::Vector3;
using Widgets::UICamera;
using Widgets::UIScrollView;

struct NumberRecord : Widgets::IReuseCellData {
    explicit NumberRecord(int v) : value(v) {}
    int Index() const override { return index; }
    void SetIndex(int i) override { index = i; }
    int index = 0;
    int value = 0;
};

// A cell that remembers what the grid told it.
class NumberCell : public Widgets::UIReuseScrollViewCell {
public:
    void InitData(int cellIndex) override { initSlots.push_back(cellIndex); }
    void UpdateData(int cellIndex, const std::shared_ptr<Widgets::IReuseCellData>& data) override {
        ++updates;
        shownIndex = cellIndex;
        shownValue = static_cast<NumberRecord&>(*data).value;
    }
    void OnSelect() override { ++selections; }
    std::vector<int> initSlots;
    int updates = 0;
    int shownIndex = -1;
    int shownValue = -1;
    int selections = 0;
};

class UIScrollTest : public WidgetsFixture {
protected:
    // A clipped scroll view at the root's centre showing `viewW` x `viewH` units.
    UIScrollView* MakeScrollView(Widgets::Movement movement, float viewW, float viewH) {
        GameObject* object = Engine::GameObject::Create("Scroll View", rootObject);
        auto* panel = object->AddComponent<Widgets::UIPanel>();
        panel->SetClipping(Widgets::Clipping::SoftClip);
        panel->SetBaseClipRegion({0, 0, viewW, viewH});
        panel->SetClipSoftness({0, 0});
        auto* view = object->AddComponent<UIScrollView>();
        view->SetMovement(movement);
        return view;
    }
};

TEST_F(UIScrollTest, AViewDraggedPastItsEndSpringsBack) {
    UIScrollView* view = MakeScrollView(Widgets::Movement::Vertical, 400, 700);
    // Content 1000 high, its top at the view's top.
    GameObject* content = MakeWidget(view->gameObject(), "Content", 400, 1000, {0, -150, 0});
    content->AddComponent<Widgets::UIDragScrollView>();
    Frames(1);

    // Pull the content down by 200 pixels: it is at its start, so that is past the end.
    UICamera::InjectPress(At(0, 0));
    for (int i = 1; i <= 20; ++i) UICamera::InjectMove(At(0, -10.0f * static_cast<float>(i)));
    const float pulled = view->transform().localPosition().y;
    EXPECT_LT(pulled, -50.0f);
    EXPECT_GT(pulled, -110.0f);  // held back: half of what the pointer moved past the threshold
    UICamera::InjectRelease(At(0, -200));
    auto* spring = view->GetComponent<Widgets::SpringPanel>();
    ASSERT_NE(spring, nullptr);
    EXPECT_TRUE(spring->enabled());

    Frames(120);
    EXPECT_NEAR(view->transform().localPosition().y, 0.0f, 0.2f);
    EXPECT_NEAR(view->panel()->clipOffset().y, 0.0f, 0.2f);
    EXPECT_FALSE(spring->enabled());

    // The same drag the other way stays where it was let go (the content is longer than the view).
    UICamera::InjectPress(At(0, 0));
    for (int i = 1; i <= 20; ++i) UICamera::InjectMove(At(0, 10.0f * static_cast<float>(i)));
    UICamera::InjectRelease(At(0, 200));
    const float released = view->transform().localPosition().y;
    EXPECT_GT(released, 150.0f);
    EXPECT_FALSE(spring->enabled());
    Frames(120);
    // Momentum carries it on, but never past the far end (300 units of overflow).
    EXPECT_GE(view->transform().localPosition().y, released);
    EXPECT_LE(view->transform().localPosition().y, 300.5f);
    // The visible window never moves: the clip offset mirrors the content.
    EXPECT_NEAR(view->panel()->clipOffset().y, -view->transform().localPosition().y, 1e-3f);
}

TEST_F(UIScrollTest, ARecyclingGridReusesItsCellsAndHandsEachTheRightRecord) {
    UIScrollView* view = MakeScrollView(Widgets::Movement::Vertical, 400, 700);
    GameObject* gridObject = Engine::GameObject::Create("Grid", view->gameObject());
    gridObject->transform().SetLocalPosition({0, 300, 0});  // first row's top at the view's top
    auto* grid = gridObject->AddComponent<Widgets::UIReuseGrid>();
    grid->SetCellWidth(400);
    grid->SetCellHeight(100);
    int built = 0;
    grid->SetCellFactory([&built](GameObject* parent) {
        ++built;
        GameObject* cell = MakeWidget(parent, "Cell", 400, 100);
        cell->AddComponent<NumberCell>();
        cell->AddComponent<Widgets::UIDragScrollView>();
        return cell;
    });
    for (int i = 0; i < 100; ++i) grid->AddItem(std::make_shared<NumberRecord>(i * 10));
    Frames(1);

    // 7 rows fit the view; one spare row: 8 cells for 100 records.
    ASSERT_EQ(grid->cells().size(), 8u);
    EXPECT_EQ(built, 8);
    const auto checkCells = [&](int first) {
        for (int index = first; index < first + 8; ++index) {
            SCOPED_TRACE(index);
            auto* cell = dynamic_cast<NumberCell*>(grid->GetCellForIndex(index));
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->shownIndex, index);
            EXPECT_EQ(cell->shownValue, index * 10);
            EXPECT_EQ(cell->Index(), index);
            EXPECT_FLOAT_EQ(cell->transform().localPosition().y, -100.0f * static_cast<float>(index));
        }
    };
    checkCells(0);
    std::vector<int> slots;
    for (auto* c : grid->cells()) slots.push_back(dynamic_cast<NumberCell*>(c)->initSlots.at(0));
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    // Three rows down: the three cells that left at the top now show rows 8 to 10.
    int updatesBefore = 0;
    for (auto* c : grid->cells()) updatesBefore += dynamic_cast<NumberCell*>(c)->updates;
    view->MoveRelative({0, 300, 0});
    Frames(1);
    checkCells(3);
    int updatesAfter = 0;
    for (auto* c : grid->cells()) updatesAfter += dynamic_cast<NumberCell*>(c)->updates;
    EXPECT_EQ(updatesAfter - updatesBefore, 3);
    EXPECT_EQ(grid->GetCellForIndex(0), nullptr);

    // Far past the end the last eight records show; the view springs back to the last full page.
    view->MoveRelative({0, 20000, 0});
    Frames(1);
    checkCells(92);
    EXPECT_EQ(built, 8);
    EXPECT_TRUE(view->RestrictWithinBounds(true));
    EXPECT_NEAR(view->transform().localPosition().y, 100.0f * 100.0f - 700.0f, 0.01f);

    // Refreshing redraws every visible cell; clearing hides them all.
    grid->UpdateAllCellData();
    int refreshed = 0;
    for (auto* c : grid->cells()) refreshed += dynamic_cast<NumberCell*>(c)->updates;
    EXPECT_GE(refreshed - updatesAfter, 8);
    grid->ClearItem(true);
    for (auto* c : grid->cells()) EXPECT_FALSE(c->gameObject()->activeSelf());
    EXPECT_EQ(grid->Count(), 0u);
}

TEST_F(UIScrollTest, RecyclingGridCellsTakeTapsAndRecordsAreNumberedByPlace) {
    UIScrollView* view = MakeScrollView(Widgets::Movement::Vertical, 300, 300);
    GameObject* gridObject = Engine::GameObject::Create("Grid", view->gameObject());
    gridObject->transform().SetLocalPosition({-100, 100, 0});
    auto* grid = gridObject->AddComponent<Widgets::UIReuseGrid>();
    grid->SetCellWidth(100);
    grid->SetCellHeight(100);
    grid->SetColumnCount(3);
    grid->SetCellFactory([](GameObject* parent) {
        GameObject* cell = MakeWidget(parent, "Cell", 100, 100);
        cell->AddComponent<NumberCell>();
        return cell;
    });
    std::vector<std::shared_ptr<NumberRecord>> records;
    for (int i = 0; i < 7; ++i) {
        records.push_back(std::make_shared<NumberRecord>(i));
        grid->AddItem(records.back());
    }
    grid->RemoveItem(0);
    EXPECT_EQ(records[1]->Index(), 0);
    EXPECT_EQ(records[6]->Index(), 5);
    Frames(1);
    // 6 records in rows of 3: the fifth record (index 4) sits in the middle of the second row.
    auto* cell = dynamic_cast<NumberCell*>(grid->GetCellForIndex(4));
    ASSERT_NE(cell, nullptr);
    EXPECT_FLOAT_EQ(cell->transform().localPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(cell->transform().localPosition().y, -100.0f);
    UICamera::InjectTap(At(0, 0));
    EXPECT_EQ(cell->selections, 1);
}

TEST_F(UIScrollTest, CentringOnAChildReportsItAndTheEndOfTheGlide) {
    UIScrollView* view = MakeScrollView(Widgets::Movement::Horizontal, 720, 400);
    GameObject* pages = Engine::GameObject::Create("Pages", view->gameObject());
    auto* centre = pages->AddComponent<Widgets::UICenterOnChild>();
    std::vector<GameObject*> page;
    for (int i = 0; i < 3; ++i) {
        page.push_back(
            MakeWidget(pages, "Page" + std::to_string(i), 720, 400, {720.0f * static_cast<float>(i), 0, 0}));
        page.back()->AddComponent<Widgets::UIDragScrollView>();
    }
    std::vector<GameObject*> centred;
    int finished = 0;
    centre->onCenter = [&](GameObject* o) { centred.push_back(o); };
    centre->onFinished = [&] { ++finished; };
    Frames(1);

    // A swipe of 500 pixels to the left ends nearer the second page than the first.
    DragPointer(At(200, 0), At(-300, 0), 25.0f);
    ASSERT_EQ(centred.size(), 1u);
    EXPECT_EQ(centred[0], page[1]);
    EXPECT_EQ(centre->centeredObject(), page[1]);
    EXPECT_EQ(finished, 0);
    Frames(180);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(view->transform().localPosition().x, -720.0f, 0.2f);
    EXPECT_NEAR(view->panel()->clipOffset().x, 720.0f, 0.2f);

    // A short swipe back springs to the same page again.
    DragPointer(At(0, 0), At(100, 0), 25.0f);
    Frames(180);
    ASSERT_EQ(centred.size(), 2u);
    EXPECT_EQ(centred[1], page[1]);
    EXPECT_NEAR(view->transform().localPosition().x, -720.0f, 0.2f);

    // With a next-page threshold the same short swipe turns the page.
    centre->SetNextPageThreshold(50.0f);
    DragPointer(At(0, 0), At(100, 0), 25.0f);
    Frames(180);
    ASSERT_EQ(centred.size(), 3u);
    EXPECT_EQ(centred[2], page[0]);
    EXPECT_NEAR(view->transform().localPosition().x, 0.0f, 0.2f);
}

TEST_F(UIScrollTest, ATemplateListScrollsWithThePointerAndStaysInsideItsEnds) {
    Engine::RegisterComponent<NumberCell>();
    WriteResource("Prefabs/Test/NumberCell.prefab.json", R"({"name": "Cell", "components": [
        {"type": "UIWidget", "fields": {"width": 400, "height": 100}},
        {"type": "NumberCell"}, {"type": "UIDragScrollView"}]})");
    WriteResource("Prefabs/Test/NumberList.prefab.json", R"({"name": "List", "components": [
        {"type": "UIPanel", "fields": {"clipping": 1, "baseClipRegion": [0, 0, 400, 300], "clipSoftness": [0, 0]}},
        {"type": "UIScrollView", "fields": {"movement": 1}}],
      "children": [{"name": "Grid", "transform": {"position": [0, 100, 0]}, "components": [
        {"type": "UIReuseGrid", "fields": {"cellTemplate": "Prefabs/Test/NumberCell", "cellWidth": 400, "cellHeight": 100}}]}]})");
    GameObject* list = Widgets::UITools::AddChild(rootObject, "Prefabs/Test/NumberList");
    ASSERT_NE(list, nullptr);
    auto* grid = list->FindChild("Grid")->GetComponent<Widgets::UIReuseGrid>();
    auto* view = list->GetComponent<UIScrollView>();
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 20; ++i) grid->AddItem(std::make_shared<NumberRecord>(i));
    Frames(1);
    ASSERT_EQ(grid->cells().size(), 4u);

    const auto checkConsistent = [&] {
        // Every record whose row is inside the window has a cell at its row.
        const float top = view->panel()->localClipRect().yMax();
        const int first = static_cast<int>(std::floor((150.0f - top) / 100.0f));
        for (int index = std::max(0, first); index < std::min(20, first + 3); ++index) {
            SCOPED_TRACE(index);
            auto* cell = dynamic_cast<NumberCell*>(grid->GetCellForIndex(index));
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->shownValue, index);
            EXPECT_FLOAT_EQ(cell->transform().localPosition().y, -100.0f * static_cast<float>(index));
        }
    };
    // Swipes up fling the list towards its end; it never goes past it.
    for (int swipe = 0; swipe < 6; ++swipe) {
        DragPointer(At(0, -100), At(0, 100), 20.0f);
        for (int f = 0; f < 30; ++f) {
            Frames(1);
            EXPECT_GE(view->transform().localPosition().y, -0.5f);
            EXPECT_LE(view->transform().localPosition().y, 1700.5f + 60.0f);  // a spring overshoot at most
        }
        checkConsistent();
    }
    Frames(240);
    EXPECT_NEAR(view->transform().localPosition().y, 1700.0f, 0.5f);
    checkConsistent();
    EXPECT_EQ(grid->cells().size(), 4u);
    // ResetPosition goes back to the first record.
    grid->ResetPosition();
    EXPECT_NEAR(view->transform().localPosition().y, 0.0f, 0.01f);
    checkConsistent();
}

TEST_F(UIScrollTest, AGridWithoutAUsableCellTemplateSaysSoOnce) {
    UIScrollView* view = MakeScrollView(Widgets::Movement::Vertical, 400, 300);
    auto* grid = Engine::GameObject::Create("Grid", view->gameObject())->AddComponent<Widgets::UIReuseGrid>();
    grid->SetCellHeight(100);
    grid->SetCellTemplate("Prefabs/Test/Missing");
    for (int i = 0; i < 5; ++i) grid->AddItem(std::make_shared<NumberRecord>(i));
    errors.clear();
    Frames(10);
    EXPECT_TRUE(grid->cells().empty());
    size_t mine = 0;
    for (const auto& e : errors) mine += e.find("UIReuseGrid") != std::string::npos;
    EXPECT_EQ(mine, 1u);
    // Once a template exists under the new name, cells are built: 3 rows in view and a spare.
    WriteResource("Prefabs/Test/Cell.prefab.json",
                  R"({"components": [{"type": "UIWidget"}, {"type": "UIReuseScrollViewCell"}]})");
    grid->SetCellTemplate("Prefabs/Test/Cell");
    Frames(1);
    EXPECT_EQ(grid->cells().size(), 4u);
}

TEST_F(UIScrollTest, AFlingNeedsMovementAtTheRelease) {
    UIScrollView* view = MakeScrollView(Widgets::Movement::Vertical, 400, 300);
    MakeWidget(view->gameObject(), "Content", 400, 3000, {0, -1350, 0})
        ->AddComponent<Widgets::UIDragScrollView>();
    Frames(1);
    // Moving and letting go at once flings on.
    UICamera::InjectPress(At(0, 0));
    for (int i = 1; i <= 10; ++i) UICamera::InjectMove(At(0, 20.0f * static_cast<float>(i)));
    UICamera::InjectRelease(At(0, 200));
    const float released = view->transform().localPosition().y;
    Frames(60);
    EXPECT_GT(view->transform().localPosition().y, released + 50.0f);
    // Holding still for a second before letting go leaves it where it is.
    UICamera::InjectPress(At(0, 0));
    for (int i = 1; i <= 10; ++i) UICamera::InjectMove(At(0, 20.0f * static_cast<float>(i)));
    Frames(60);
    UICamera::InjectRelease(At(0, 200));
    const float held = view->transform().localPosition().y;
    Frames(60);
    EXPECT_NEAR(view->transform().localPosition().y, held, 1.0f);
}

TEST_F(UIScrollTest, ADragInARefusedDirectionScrollsTheViewInstead) {
    UIScrollView* view = MakeScrollView(Widgets::Movement::Vertical, 400, 300);
    MakeWidget(view->gameObject(), "Content", 400, 1000, {0, -350, 0});
    GameObject* item = MakeWidget(view->gameObject(), "Snack", 100, 100, {0, 0, 0}, 2);
    item->AddComponent<Widgets::UIDragDropItem>()->SetRestriction(Widgets::DragRestriction::Horizontal);
    Frames(1);
    // Up and down: the list scrolls and the item rides along with it.
    UICamera::InjectPress(At(0, 0));
    for (int y = 10; y <= 80; y += 10) UICamera::InjectMove(At(0, static_cast<float>(y)));
    Frames(60);  // held still, so no fling carries the item out of view
    UICamera::InjectRelease(At(0, 80));
    EXPECT_GT(view->transform().localPosition().y, 50.0f);
    EXPECT_FLOAT_EQ(item->transform().localPosition().y, 0.0f);
    Frames(120);
    const float scrolled = view->transform().localPosition().y;
    // Sideways: the item is picked up and, dropped on nothing, goes back; the list stays.
    const Engine::Vector2 onItem = root->WorldToScreen(item->transform().position());
    UICamera::InjectPress(onItem);
    for (int x = 10; x <= 150; x += 10)
        UICamera::InjectMove(onItem + Engine::Vector2(static_cast<float>(x), 0));
    EXPECT_GT(item->transform().localPosition().x, 100.0f);
    UICamera::InjectRelease(onItem + Engine::Vector2(150, 0));
    EXPECT_FLOAT_EQ(item->transform().localPosition().x, 0.0f);
    Frames(60);
    EXPECT_NEAR(view->transform().localPosition().y, scrolled, 0.5f);
}

TEST_F(UIScrollTest, SpringPanelGlidesAndCanBeStopped) {
    UIScrollView* view = MakeScrollView(Widgets::Movement::Horizontal, 720, 400);
    int done = 0;
    auto* spring = Widgets::SpringPanel::Begin(view->gameObject(), {-1440, 0, 0}, 8.0f);
    spring->onFinished = [&] { ++done; };
    Frames(5);
    const float midway = view->transform().localPosition().x;
    EXPECT_LT(midway, 0.0f);
    EXPECT_GT(midway, -1440.0f);
    Widgets::SpringPanel::Stop(view->gameObject());
    Frames(5);
    EXPECT_FLOAT_EQ(view->transform().localPosition().x, midway);
    EXPECT_EQ(done, 0);
    spring->SetEnabled(true);
    Frames(240);
    EXPECT_FLOAT_EQ(view->transform().localPosition().x, -1440.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(UIScrollTest, GridLaysOutChildrenInLines) {
    GameObject* gridObject = Engine::GameObject::Create("Grid", rootObject);
    auto* grid = gridObject->AddComponent<Widgets::UIGrid>();
    grid->SetCellWidth(100);
    grid->SetCellHeight(50);
    grid->SetMaxPerLine(2);
    std::vector<GameObject*> cells;
    for (const char* name : {"d", "b", "c", "a"}) cells.push_back(MakeWidget(gridObject, name, 10, 10));
    cells[2]->SetActive(false);  // hidden cells take no place
    grid->Reposition();
    EXPECT_EQ(cells[0]->transform().localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(cells[1]->transform().localPosition(), Vector3(100, 0, 0));
    EXPECT_EQ(cells[3]->transform().localPosition(), Vector3(0, -50, 0));
    grid->SetSorting(Widgets::GridSorting::Alphabetic);
    grid->SetArrangement(Widgets::Arrangement::Vertical);
    grid->Reposition();
    // a, b, d down the first column, then across.
    EXPECT_EQ(cells[3]->transform().localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(cells[1]->transform().localPosition(), Vector3(0, -50, 0));
    EXPECT_EQ(cells[0]->transform().localPosition(), Vector3(100, 0, 0));
}

}  // namespace
}  // namespace WidgetsTest
