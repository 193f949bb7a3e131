// Costs of the toolkit's per-frame work: finding the widget under the pointer, scrolling a long
// recycled list, and laying out a label.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "widgets/IReuseCellData.h"
#include "widgets/UIButton.h"
#include "widgets/UICamera.h"
#include "widgets/UILabel.h"
#include "widgets/UIPanel.h"
#include "widgets/UIReuseGrid.h"
#include "widgets/UIReuseScrollViewCell.h"
#include "widgets/UIRoot.h"
#include "widgets/UIScrollView.h"
#include "widgets/UIWidget.h"

namespace {

// Starts each benchmark from an empty world, so widgets of the previous one are neither hit nor
// updated. Screen size is set before the UIRoot is added, so the root starts out with the 720 by
// 1,280 screen.
Engine::GameObject* MakeRoot() {
    Engine::World::Reset();
    Widgets::UICamera::Reset();
    Engine::Debug::SetQuiet(true);
    Engine::Screen::SetSize(720, 1280);
    Engine::GameObject* root = Engine::GameObject::Create("UI Root");
    root->AddComponent<Widgets::UIRoot>();
    return root;
}

Engine::GameObject* MakeWidget(Engine::GameObject* parent, int w, int h, Engine::Vector3 pos) {
    Engine::GameObject* o = Engine::GameObject::Create("W", parent);
    o->AddComponent<Widgets::UIWidget>()->SetDimensions(w, h);
    o->transform().SetLocalPosition(pos);
    return o;
}

// A screen of buttons in rows of 8, each with a label and a sprite-like child widget.
void BM_RaycastAmongButtons(benchmark::State& state) {
    Engine::GameObject* root = MakeRoot();
    const int count = static_cast<int>(state.range(0));
    // Rows go down by 90 units from y = 600. With 64 buttons the last row is at -30, by the middle
    // of the screen; with 1,024 it is at -10,830. Larger counts thus add widgets to search
    // through, mostly far from the ray.
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* b =
            MakeWidget(root, 80, 80, {-320.0f + 90.0f * (i % 8), 600.0f - 90.0f * (i / 8), 0});
        b->AddComponent<Widgets::UIButton>();
        Engine::GameObject::Create("Label", b)->AddComponent<Widgets::UILabel>()->SetText("Button");
    }
    float x = 0;
    for (auto _ : state) {
        // Moves the ray along the middle of the screen in steps of 13: 13, 26 and so on to 702,
        // then back to 0. The hit changes between iterations instead of being one repeated answer.
        x = x > 700 ? 0 : x + 13;
        benchmark::DoNotOptimize(Widgets::UICamera::Raycast(Engine::Vector2(x, 640)));
    }
    state.SetItemsProcessed(state.iterations());
    Engine::World::Reset();
}
BENCHMARK(BM_RaycastAmongButtons)->Arg(64)->Arg(256)->Arg(1024);

struct Record : Widgets::IReuseCellData {
    int Index() const override { return index; }
    void SetIndex(int i) override { index = i; }
    int index = 0;
};

// Stores just the index, so the figure is the grid's recycling and not the cost of filling a card.
// The start value -1 is no valid index and marks a cell that has not been given data.
class Cell : public Widgets::UIReuseScrollViewCell {
public:
    void UpdateData(int index, const std::shared_ptr<Widgets::IReuseCellData>&) override { shown = index; }
    int shown = -1;
};

// One frame of scrolling a list of 10 000 records by a few units.
void BM_ScrollRecyclingGrid(benchmark::State& state) {
    Engine::GameObject* root = MakeRoot();
    Engine::GameObject* viewObject = Engine::GameObject::Create("View", root);
    auto* panel = viewObject->AddComponent<Widgets::UIPanel>();
    panel->SetClipping(Widgets::Clipping::SoftClip);
    panel->SetBaseClipRegion({0, 0, 600, 1000});
    auto* view = viewObject->AddComponent<Widgets::UIScrollView>();
    Engine::GameObject* gridObject = Engine::GameObject::Create("Grid", viewObject);
    // Three 200-unit columns centred at -200, 0 and 200 fill the 600-unit clip width, and a
    // 100-unit row centred at 450 touches the top edge at 500.
    gridObject->transform().SetLocalPosition({-200, 450, 0});
    auto* grid = gridObject->AddComponent<Widgets::UIReuseGrid>();
    grid->SetCellWidth(200);
    grid->SetCellHeight(100);
    grid->SetColumnCount(3);
    grid->SetCellFactory([](Engine::GameObject* parent) {
        Engine::GameObject* c = MakeWidget(parent, 200, 100, {});
        c->AddComponent<Cell>();
        Engine::GameObject::Create("Name", c)->AddComponent<Widgets::UILabel>()->SetText("CAT#1234");
        return c;
    });
    // 10,000 records in three columns make 3,334 rows, 333,400 units high.
    for (int i = 0; i < 10000; ++i) grid->AddItem(std::make_shared<Record>());
    // Fills the visible cells once before timing, so the first creation of cells is not part of
    // the figure.
    grid->UpdateVisibleCells();
    float direction = 37.0f;
    for (auto _ : state) {
        // Turns back at 300,000, short of the list's end, and again above the top, so the loop
        // keeps scrolling over real rows however many iterations run. From zero the turn comes
        // after 8,109 steps, at 300,033.
        if (view->transform().localPosition().y > 300000.0f) direction = -37.0f;
        if (view->transform().localPosition().y < 0.0f) direction = 37.0f;
        view->MoveRelative({0, direction, 0});
        // Called by hand because the loop does not step the world.
        grid->UpdateVisibleCells();
    }
    state.SetItemsProcessed(state.iterations());
    Engine::World::Reset();
}
BENCHMARK(BM_ScrollRecyclingGrid);

// Wrapping a paragraph of mixed Hangul and Latin text into a 400-unit label.
void BM_LabelLayout(benchmark::State& state) {
    Engine::GameObject* root = MakeRoot();
    auto* label = Engine::GameObject::Create("Label", root)->AddComponent<Widgets::UILabel>();
    label->SetDimensions(400, 300);
    label->SetOverflowMethod(Widgets::LabelOverflow::ShrinkContent);
    std::string paragraph;
    for (int i = 0; i < 12; ++i) paragraph += "고양이에게 간식을 주세요 feed the cat ";
    int flip = 0;
    for (auto _ : state) {
        // The last digit alternates between 0 and 1, so each call brings a text different from the
        // one before and the label cannot keep its old layout.
        label->SetText(paragraph + std::to_string(flip++ & 1));
        // Reading the lines makes the wrapped result part of the timed work.
        benchmark::DoNotOptimize(label->lines().size());
    }
    state.SetItemsProcessed(state.iterations());
    Engine::World::Reset();
}
BENCHMARK(BM_LabelLayout);

}  // namespace
