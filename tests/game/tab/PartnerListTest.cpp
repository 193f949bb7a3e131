#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/interface/list/CrossBreedingCatListDelegate.h"
#include "tests/game/tab/TabTestWorld.h"
#include "widgets/UIPanel.h"
#include "widgets/UIReuseGrid.h"
#include "widgets/UIReuseScrollViewCell.h"
#include "widgets/UIScrollView.h"

namespace Pawmark::Interface::Testing {
namespace {

// Stands in for the breeding popup: keeps the partner the list chose.
class PartnerRecorder : public Engine::Component {
public:
    // Starts at -1, which is not a serial used here, so an untouched field can be told from a
    // pick.
    int _myCatSerial = -1;
    int updates = 0;
    void UpdateMyCatInfo() { ++updates; }
    // The list cannot know this local type, so the names registered here must stay the ones it
    // looks up.
    static void RegisterMembers(Engine::TypeInfo<PartnerRecorder>& info) {
        info.Field("_myCatSerial", &PartnerRecorder::_myCatSerial)
            .Method("UpdateMyCatInfo", &PartnerRecorder::UpdateMyCatInfo);
    }
};

class PartnerListTest : public TabTestWorld {
protected:
    void SetUp() override {
        TabTestWorld::SetUp();
        // Registered before the component is added, so its members are known by name from the
        // start.
        Engine::RegisterComponent<PartnerRecorder>();
        Engine::GameObject* uiRoot = Engine::GameObject::Create("UI Root");
        uiRoot->AddComponent<Widgets::UIRoot>();
        popup = Engine::GameObject::Create("CrossBreedingPopup", uiRoot)->AddComponent<PartnerRecorder>();
        Engine::GameObject* list = Engine::GameObject::Create("PartnerList", uiRoot);
        auto* panel = list->AddComponent<Widgets::UIPanel>();
        panel->SetClipping(Widgets::Clipping::SoftClip);
        // Three columns of 210 take 630 of the 660 width, and three rows of 270 take 810 of the
        // 1100 height, so nine cards fit without scrolling.
        panel->SetBaseClipRegion(Engine::Vector4(0, 0, 660, 1100));
        list->AddComponent<Widgets::UIScrollView>()->SetMovement(Widgets::Movement::Vertical);
        Engine::GameObject* gridObject = Engine::GameObject::Create("Grid", list);
        gridObject->transform().SetLocalPosition(Engine::Vector3(-210, 420, 0));
        grid = gridObject->AddComponent<Widgets::UIReuseGrid>();
        grid->SetCellTemplate("Prefabs/Interface/Cell/CrossBreedingCatCell");
        grid->SetColumnCount(3);
        grid->SetCellWidth(210);
        grid->SetCellHeight(270);
        partners = list->AddComponent<CrossBreedingCatListDelegate>();
        Step();
    }

    PartnerRecorder* popup = nullptr;
    Widgets::UIReuseGrid* grid = nullptr;
    CrossBreedingCatListDelegate* partners = nullptr;
};

TEST_F(PartnerListTest, SevenCatsInThreeColumnsGetTwoEmptyCardsAndAPickTellsThePopup) {
    std::vector<int32_t> serials;
    for (int32_t serial = 1; serial <= 7; ++serial) {
        AddCat(serial, 1, 1);
        serials.push_back(serial);
    }
    partners->SetList(serials);
    Step();
    // Seven is rounded up to the next multiple of three, so two cards, at indexes 7 and 8, stay
    // empty.
    ASSERT_EQ(grid->Count(), 9u);
    for (int i = 0; i < 9; ++i) {
        Widgets::UIReuseScrollViewCell* cell = grid->GetCellForIndex(i);
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_EQ(cell->gameObject()->FindChild("Visible")->activeSelf(), i < 7) << i;
    }

    // An empty card does nothing; a cat's card becomes the popup's chosen partner.
    Widgets::UICamera::InjectTap(ScreenPoint(grid->GetCellForIndex(8)->gameObject()));
    Step();
    EXPECT_EQ(popup->updates, 0);
    Widgets::UICamera::InjectTap(ScreenPoint(grid->GetCellForIndex(4)->gameObject()));
    Step();
    // Serials start at 1 and indexes at 0, so the card at index 4 carries serial 5.
    EXPECT_EQ(popup->_myCatSerial, 5);
    EXPECT_EQ(popup->updates, 1);

    // A full last row needs no empty cards.
    partners->SetList({1, 2, 3, 4, 5, 6});
    // Six already fills two rows of three. The count is read without a step, so SetList must set
    // it at once.
    EXPECT_EQ(grid->Count(), 6u);
}

}  // namespace
}  // namespace Pawmark::Interface::Testing
