/*
 * Drives the header, the tab bar, the page strip and the care drawer of a scene holding three
 * cats, through injected taps and drags as well as direct calls and messages. Input or a changed
 * player state goes in, steps let glides and cells settle, and the tests then read labels,
 * sprites, positions and the log of sent request paths. The state is shared: a change made to the
 * player after the scene is built reaches the list once the tab page is updated or a processor
 * handles a result. Closed, the drawer's window rests at height 0; open, it rests at 870.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/helper/StringHelper.h"
#include "game/interface/cell/CareCatCell.h"
#include "game/interface/list/CareCatListDelegate.h"
#include "game/interface/tab/CareTabUI.h"
#include "game/interface/tab/TabItem.h"
#include "game/interface/tab/TabMover.h"
#include "tests/game/tab/TabTestWorld.h"
#include "widgets/TweenAlpha.h"
#include "widgets/UIPanel.h"
#include "widgets/UIReuseGrid.h"
#include "widgets/UISprite.h"
#include "widgets/UIWidget.h"

namespace Pawmark::Interface::Testing {
namespace {

constexpr const char* kStrip = "TabPanel";
constexpr const char* kCare = "TabPanel/Pages/CarePage";
constexpr const char* kDrawer = "TabPanel/Pages/CarePage/WindowPanel";
// The two colours of a tab's label. The active tab has grey text with a brown effect, and the
// other tabs have them swapped.
const Engine::Color kBrown(81.0f / 255.0f, 52.0f / 255.0f, 44.0f / 255.0f, 1.0f);
const Engine::Color kGrey(220.0f / 255.0f, 220.0f / 255.0f, 220.0f / 255.0f, 1.0f);

// Allows 0.01 per channel, about 2.5 steps of 255, and leaves alpha out of the comparison.
bool Near(const Engine::Color& a, const Engine::Color& b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f;
}

class MainTabsTest : public TabTestWorld {
protected:
    void SetUp() override {
        TabTestWorld::SetUp();
        // The cats go in out of serial order, so a list reading 10, 20, 30 shows that it was
        // sorted. The third argument is the grade: CAT#10 has 5, CAT#20 has 4 and CAT#30 has 3.
        AddCat(30, 2, 3);
        AddCat(10, 1, 5);
        AddCat(20, 3, 4);
        BuildScene();
    }

    // The serials the care list's cells show, in list order, read from their labels.
    std::vector<std::string> CareListLabels() {
        std::vector<std::string> labels;
        auto* grid = Get<Widgets::UIReuseGrid>(std::string(kDrawer) + "/Window/List/Grid");
        for (int i = 0; grid && i < static_cast<int>(grid->Count()); ++i) {
            Widgets::UIReuseScrollViewCell* cell = grid->GetCellForIndex(i);
            Engine::GameObject* serial = cell ? cell->gameObject()->FindChild("Serial") : nullptr;
            // A missing cell or label still adds an entry, so positions in the result match list
            // indexes and a gap shows up in the comparison.
            labels.push_back(serial ? serial->GetComponent<Widgets::UILabel>()->text() : "<none>");
        }
        return labels;
    }
    // Null when the grid or the cell is missing, or when the cell is not a CareCatCell.
    CareCatCell* CareCell(int index) {
        auto* grid = Get<Widgets::UIReuseGrid>(std::string(kDrawer) + "/Window/List/Grid");
        return grid ? dynamic_cast<CareCatCell*>(grid->GetCellForIndex(index)) : nullptr;
    }
    float WindowY() { return drawer->window()->transform().localPosition().y; }
    // Toggles by the handle and gives the window 30 steps to reach its resting height. A failed
    // ASSERT ends this helper, not the test that called it.
    void OpenDrawer() {
        Tap(std::string(kDrawer) + "/Window/Handle");
        Step(30);
        ASSERT_TRUE(drawer->opened());
    }
};

TEST_F(MainTabsTest, GameStartShowsTheNameTheGemsWithSeparatorsAndTheCareList) {
    EXPECT_EQ(Text("Header/UserName"), kUserId);
    EXPECT_EQ(Text("Header/GemBox/Count"), "1,234,567");
    // With no sort chosen yet, the cats stand by rising serial.
    EXPECT_EQ(CareListLabels(), (std::vector<std::string>{"CAT#10", "CAT#20", "CAT#30"}));
    EXPECT_EQ(Text(std::string(kDrawer) + "/Window/Handle/CurCat"), "3");
    // The care tab is the current one and nothing was fetched.
    EXPECT_TRUE(tabs->Tab(2)->isActive());
    EXPECT_TRUE(SentPaths().empty());

    // A count too large for 32 bits keeps every digit; text that is no count leaves the label alone.
    tabs->gameObject()->SendMessage("UpdateAssets", std::string("18446744073709551615"));
    // The number is 2^64 - 1, the largest an unsigned 64-bit count can hold, so reading it through
    // a signed or floating-point type would change its digits.
    EXPECT_EQ(Text("Header/GemBox/Count"), "18,446,744,073,709,551,615");
    tabs->gameObject()->SendMessage("UpdateAssets", std::string("12x"));
    EXPECT_EQ(Text("Header/GemBox/Count"), "18,446,744,073,709,551,615");
}

TEST_F(MainTabsTest, EachTabButtonGlidesTheStripToItsPageHighlightsItAndFetchesItsList) {
    struct Case {
        int tab;
        std::vector<std::string> fetched;
    };
    // The care tab is current at the start, so beginning with tab 4 and ending with tab 2 makes
    // each tap a real change of page. The care tab expects no request.
    const std::vector<Case> cases = {{4, {"/get_message_info"}},
                                     {3, {"/get_breed_auction_cat_list"}},
                                     {1, {"/get_auction_cat_list"}},
                                     {2, {}}};
    // SentPaths grows over the whole test, so this marks where the current tap's requests begin.
    // After the first tap it is 1, and the second tap is judged from index 1 on.
    size_t sentBefore = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("tab " + std::to_string(c.tab));
        Tap("TabBar/Tabs/Tab" + std::to_string(c.tab));
        const std::vector<std::string> sent = SentPaths();
        EXPECT_EQ(std::vector<std::string>(sent.begin() + static_cast<long>(sentBefore), sent.end()),
                  c.fetched);
        sentBefore = sent.size();
        if (!c.fetched.empty()) AnswerWithEmptyList();
        // The highlight is checked before the 60 steps of gliding, so it has to change with the
        // tap and not when the strip arrives.
        for (int tab = 1; tab <= 4; ++tab) {
            TabItem* item = tabs->Tab(tab);
            const bool active = tab == c.tab;
            EXPECT_EQ(item->isActive(), active) << tab;
            EXPECT_EQ(Object("TabBar/Tabs/Tab" + std::to_string(tab) + "/Selected")->activeSelf(), active);
            auto* label = Get<Widgets::UILabel>("TabBar/Tabs/Tab" + std::to_string(tab) + "/Text");
            EXPECT_TRUE(Near(label->color(), active ? kGrey : kBrown)) << tab;
            EXPECT_TRUE(Near(label->effectColor(), active ? kBrown : kGrey)) << tab;
        }
        Step(60);
        auto* mover = Get<TabMover>(kStrip);
        EXPECT_FALSE(mover->moving());
        const float x = Object(kStrip)->transform().localPosition().x;
        // Pages are 720 wide and tab 1 sits at 0, so tab 4 expects 720 * 3 to the left, which is
        // -2160, with a clip offset of 2160.
        EXPECT_FLOAT_EQ(x, -720.0f * static_cast<float>(c.tab - 1));
        // The clipping window stays over the screen while the strip moves under it.
        EXPECT_FLOAT_EQ(Get<Widgets::UIPanel>(kStrip)->clipOffset().x, -x);
    }
}

TEST_F(MainTabsTest, SwipingToTheMailboxHighlightsTheMailTabWithoutFetching) {
    Tap("TabBar/Tabs/Tab3");
    AnswerWithEmptyList();
    Step(60);
    // Counted after the tap on tab 3 has sent its own request, so anything above this number would
    // come from the swipe.
    const size_t sent = SentPaths().size();
    // From the breeding page one page to the left: the mailbox.
    Drag("TabPanel/Pages/CrossBreedPage/Back", -420.0f, 0.0f);
    Step(60);
    EXPECT_TRUE(tabs->Tab(4)->isActive());
    EXPECT_FALSE(tabs->Tab(3)->isActive());
    EXPECT_EQ(SentPaths().size(), sent);
    // Page 4 lies at -720 * 3 = -2160. A tolerance of 1 is allowed here because the glide starts
    // from wherever the drag left the strip.
    EXPECT_NEAR(Object(kStrip)->transform().localPosition().x, -2160.0f, 1.0f);
}

TEST_F(MainTabsTest, CopyButtonPutsThePlayersNameOnTheClipboardAndSaysSo) {
    Tap("Header/CopyButton");
    EXPECT_EQ(Clipboard(), kUserId);
    Engine::GameObject* notice = InterfaceManager::Instance()->ModalessPopupObject();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeSelf());
}

TEST_F(MainTabsTest, DrawerOpensByTapAndByDragAndItsDimFollowsItsHeight) {
    // Both lambdas look their widget up again on each call, so they give the alpha of that moment.
    const auto dimAlpha = [this] { return Get<Widgets::UIWidget>(std::string(kDrawer) + "/Dim")->color().a; };
    const auto curCatAlpha = [this] {
        return Get<Widgets::UIWidget>(std::string(kDrawer) + "/Window/Handle/CurCat")->color().a;
    };
    EXPECT_FLOAT_EQ(dimAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(curCatAlpha(), 0.0f);
    OpenDrawer();
    EXPECT_FLOAT_EQ(WindowY(), 870.0f);
    // The dim stops at 0.6, so the page stays visible behind the open drawer, while the current
    // cat's label fades in fully.
    EXPECT_NEAR(dimAlpha(), 0.6f, 1e-5f);
    EXPECT_NEAR(curCatAlpha(), 1.0f, 1e-5f);

    Tap(std::string(kDrawer) + "/Window/Handle/Close");
    Step(30);
    EXPECT_FALSE(drawer->opened());
    EXPECT_FLOAT_EQ(WindowY(), 0.0f);

    // Pulled halfway up and let go: it opens. Pulled a little and let go: it falls back.
    Drag(std::string(kDrawer) + "/Window/Handle", 0.0f, 400.0f);
    // Read before any further steps: the dim has to follow the window during the pull itself, not
    // just once the drawer has come to rest.
    EXPECT_GT(dimAlpha(), 0.0f);
    Step(30);
    EXPECT_TRUE(drawer->opened());
    // A pull of 60 is less than a tenth of the 870 of travel, so the drawer springs back open. The
    // pull of 300 further down is well past that and closes it.
    Drag(std::string(kDrawer) + "/Window/Handle", 0.0f, -60.0f);
    Step(30);
    EXPECT_TRUE(drawer->opened());
    Drag(std::string(kDrawer) + "/Window/Handle", 0.0f, -300.0f);
    Step(30);
    EXPECT_FALSE(drawer->opened());
    EXPECT_FLOAT_EQ(WindowY(), 0.0f);
}

// Where a released window goes depends on its height and on whether the drawer was open before.
// The turning points fit a tenth of the 870 of travel from the starting side: 87 up from closed,
// and 783 when coming down from open. So 87 opens and 80 falls back, while 783 stays open and 780
// closes.
TEST_F(MainTabsTest, DrawerReleaseOpensOrClosesByItsHeight) {
    struct Case {
        bool openedBefore;
        float releasedAt;
        bool openedAfter;
    };
    const std::vector<Case> cases = {
        {false, 90.0f, true},  {false, 87.0f, true}, {false, 80.0f, false},
        {true, 780.0f, false}, {true, 783.0f, true}, {true, 860.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.releasedAt));
        if (c.openedBefore) {
            drawer->OpenPopup();
        } else {
            drawer->ClosePopup();
        }
        // The drawer must be at rest in its starting state first, since that state selects which
        // turning point applies to the release.
        Step(30);
        ASSERT_EQ(drawer->opened(), c.openedBefore);
        // The window is placed by hand and the release callback called directly, so the exact
        // height is tested without depending on how a drag maps to movement.
        drawer->window()->transform().SetLocalPosition(Engine::Vector3(0, c.releasedAt, 0));
        drawer->OnReleaseCallback();
        Step(30);
        EXPECT_EQ(drawer->opened(), c.openedAfter);
        EXPECT_FLOAT_EQ(WindowY(), c.openedAfter ? 870.0f : 0.0f);
    }
}

TEST_F(MainTabsTest, SortDropDownMarksTheCurrentSortSortsTheListAndLabelsTheBox) {
    OpenDrawer();
    const std::string box = std::string(kDrawer) + "/Window/Tools/Sort/SortBox";
    Tap(box);
    EXPECT_TRUE(Object(box + "/DropDown")->activeSelf());
    EXPECT_TRUE(Get<Widgets::UISprite>(box + "/Up")->enabled());
    EXPECT_FALSE(Get<Widgets::UISprite>(box + "/Down")->enabled());
    // An entry has two labels, one for the marked state and one for the plain state, and exactly
    // one of the pair is expected to be enabled. Item1 is the sort in force at the start.
    EXPECT_TRUE(Get<Widgets::UILabel>(box + "/DropDown/Item1/SelectText")->enabled());
    EXPECT_FALSE(Get<Widgets::UILabel>(box + "/DropDown/Item1/Text")->enabled());
    EXPECT_FALSE(Get<Widgets::UILabel>(box + "/DropDown/Item4/SelectText")->enabled());

    Tap(box + "/DropDown/Item4");  // by grade
    EXPECT_FALSE(Object(box + "/DropDown")->activeSelf());
    EXPECT_FALSE(Get<Widgets::UISprite>(box + "/Up")->enabled());
    EXPECT_TRUE(Get<Widgets::UISprite>(box + "/Down")->enabled());
    EXPECT_EQ(Text(box + "/Text"), "등급순");
    // Grades rise down the list: CAT#30 with 3, CAT#20 with 4, CAT#10 with 5.
    EXPECT_EQ(CareListLabels(), (std::vector<std::string>{"CAT#30", "CAT#20", "CAT#10"}));

    // Opening it again marks the grade sort.
    Tap(box);
    EXPECT_TRUE(Get<Widgets::UILabel>(box + "/DropDown/Item4/SelectText")->enabled());
    EXPECT_FALSE(Get<Widgets::UILabel>(box + "/DropDown/Item1/SelectText")->enabled());
    // A tap on the open box closes it without choosing anything, so the grade sort is still in
    // force for the order toggle below.
    Tap(box);
    EXPECT_FALSE(Object(box + "/DropDown")->activeSelf());

    // The order toggle turns the list round.
    Tap(std::string(kDrawer) + "/Window/Tools/Order");
    EXPECT_EQ(CareListLabels(), (std::vector<std::string>{"CAT#10", "CAT#20", "CAT#30"}));

    // A sort index outside the table is labelled as the whole list.
    drawer->DropDownSelectItem(9);
    EXPECT_EQ(Text(box + "/Text"), "전체");
}

TEST_F(MainTabsTest, PickingACatInTheListMakesItTheMainCatAndClosesTheDrawer) {
    OpenDrawer();
    // Loads recorded before this point are dropped, so the comparison below sees just what the
    // pick caused.
    mainCat->loaded.clear();
    CareCatCell* cell = CareCell(1);  // CAT#20
    ASSERT_NE(cell, nullptr);
    Widgets::UICamera::InjectTap(ScreenPoint(cell->gameObject()));
    Step();
    // Comparing the whole record also catches a second load of the same cat.
    EXPECT_EQ(mainCat->loaded, std::vector<int>{20});
    EXPECT_EQ(Text(std::string(kCare) + "/Info/Serial"), "CAT#20");
    EXPECT_TRUE(cell->gameObject()->FindChild("Selected")->GetComponent<Widgets::UISprite>()->enabled());
    EXPECT_FALSE(
        CareCell(0)->gameObject()->FindChild("Selected")->GetComponent<Widgets::UISprite>()->enabled());
    // The pick takes effect within one step, but the window needs its closing glide before the
    // drawer counts as closed.
    Step(30);
    EXPECT_FALSE(drawer->opened());
}

// Zero is a valid serial here, so code that picks or loads a cat must not treat it as meaning that
// no cat is chosen.
TEST_F(MainTabsTest, TheServersFirstCatOfSerialZeroCanBePicked) {
    AddCat(0, 1, 2);
    // The cat was added after the scene was built, so the list has to be updated before it can
    // appear, at the front because 0 is the lowest serial.
    tabs->UpdateTabPage();
    OpenDrawer();
    mainCat->loaded.clear();
    ASSERT_EQ(CareListLabels().front(), "CAT#0");
    Widgets::UICamera::InjectTap(ScreenPoint(CareCell(0)->gameObject()));
    Step();
    EXPECT_EQ(mainCat->loaded, std::vector<int>{0});
    EXPECT_EQ(Text(std::string(kCare) + "/Info/Serial"), "CAT#0");
}

TEST_F(MainTabsTest, AGrowingCatCannotBePickedAndShowsNoGradeIcon) {
    // CAT#10 gets 600 seconds of growth and CAT#20 goes on the breeding market. Both changes come
    // after the scene was built, so the page is updated before the cells are read.
    player->SetOwnedCatGrowthScheule(10, 600);  // CAT#10, grade S
    player->SetOwnedCatCrossBreedState(20, true, 500);
    tabs->UpdateTabPage();
    OpenDrawer();
    mainCat->loaded.clear();
    CareCatCell* growing = CareCell(0);
    ASSERT_NE(growing, nullptr);
    Engine::GameObject* cell = growing->gameObject();
    EXPECT_FALSE(cell->FindChild("Class")->GetComponent<Widgets::UISprite>()->enabled());
    EXPECT_TRUE(cell->FindChild("Hidden")->GetComponent<Widgets::UISprite>()->enabled());
    EXPECT_TRUE(cell->FindChild("Timer")->activeSelf());
    EXPECT_FALSE(cell->FindChild("GrowthBlock")->activeSelf());
    // The tap must load no cat and must also leave the drawer open, unlike a successful pick.
    Widgets::UICamera::InjectTap(ScreenPoint(cell));
    Step();
    EXPECT_TRUE(mainCat->loaded.empty());
    EXPECT_TRUE(drawer->opened());

    // The cat on the breeding market wears its mask; the grade A cat its icon.
    Engine::GameObject* breeding = CareCell(1)->gameObject();
    EXPECT_TRUE(breeding->FindChild("BreedBlock")->activeSelf());
    EXPECT_EQ(breeding->FindChild("Class")->GetComponent<Widgets::UISprite>()->spriteName(), "Icn_Class_A");
    EXPECT_TRUE(breeding->FindChild("Class")->GetComponent<Widgets::UISprite>()->enabled());
    // CAT#30 has grade 3 and expects no icon, though it is neither growing nor on the market.
    EXPECT_FALSE(CareCell(2)->gameObject()->FindChild("Class")->GetComponent<Widgets::UISprite>()->enabled());

    // Once the growth time is over the mask that collects the grown cat shows; tapping it asks the server.
    AdvanceSeconds(601);
    tabs->UpdateTabPage();
    Step();
    // The cell is fetched from the grid again because the page was updated since the last lookup.
    Engine::GameObject* mask = CareCell(0)->gameObject()->FindChild("GrowthBlock");
    ASSERT_TRUE(mask->activeSelf());
    Widgets::UICamera::InjectTap(ScreenPoint(mask));
    Step();
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was sent.
    ASSERT_FALSE(SentPaths().empty());
    EXPECT_EQ(SentPaths().back(), "/growth_done");
}

TEST_F(MainTabsTest, SnackCountShowsWhileThePlayerHasSnacks) {
    // The remaining count and the buy button take turns: with 0 snacks the button shows, with 4
    // the count does. The first state is reached by a direct call on the care page, the second by
    // a message sent to the tabs by name.
    player->SetPlayerSnack(0);
    tabs->CareTabPage()->UpdateCatInfo(10);
    EXPECT_FALSE(Object(std::string(kCare) + "/Snack/Remain")->activeSelf());
    EXPECT_TRUE(Object(std::string(kCare) + "/Snack/Buy")->activeSelf());
    player->SetPlayerSnack(4);
    tabs->gameObject()->SendMessage("RefreshCareCatInfo");
    EXPECT_TRUE(Object(std::string(kCare) + "/Snack/Remain")->activeSelf());
    EXPECT_FALSE(Object(std::string(kCare) + "/Snack/Buy")->activeSelf());
    EXPECT_EQ(Text(std::string(kCare) + "/Snack/Remain/Count"), "4");
}

TEST_F(MainTabsTest, AppliedTransactionsRefreshTheGemsTheSnacksAndTheCareList) {
    tabs->CareTabPage()->UpdateCatInfo(10);
    // Zero seconds of growth means the time is already over, yet the cat stays hidden until a
    // growth result has been handled. The assertion below confirms that starting point.
    player->SetOwnedCatGrowthScheule(20, 0);
    tabs->UpdateTabPage();
    ASSERT_TRUE(CareCell(1)->gameObject()->FindChild("Hidden")->GetComponent<Widgets::UISprite>()->enabled());
    Processor::CareCatProcessor* care = Processor::CareCatProcessor::Instance();
    // One reply serves both results. Its add_data is empty, so the amount bought and the serial of
    // the grown cat have to come from the request made just before each result is handled.
    const Engine::JsonValue applied =
        Engine::JsonValue::Parse(R"({"type":1,"user_id":"nabi01","add_data":{}})").value();

    // Read before the purchase, since handling the result changes the player's gems.
    const uint64_t gems = player->GetPlayerGem();
    const uint64_t price = static_cast<uint64_t>(Resource::ResourceManager::Instance()->CatFeedBuyValue());
    care->RequestCatFoodBuy(2);
    care->ParsingResultSuccessCatFoodBuy(applied);
    // The price comes from the resource table, so the expected count follows the table: two units
    // cost twice its value. No page update is called here, so the labels must be refreshed by
    // handling the result.
    EXPECT_EQ(Text("Header/GemBox/Count"), Helper::StringHelper::ConvertFormatWithCommas(gems - 2 * price));
    EXPECT_EQ(Text(std::string(kCare) + "/Snack/Remain/Count"), std::to_string(player->GetPlayerSnack()));
    EXPECT_TRUE(Object(std::string(kCare) + "/Snack/Remain")->activeSelf());

    care->RequestGrowthDone(20);
    // The request for serial 20 has to come first because the reply does not name the cat.
    // Afterwards the same cell shows its picture instead of the hidden sprite.
    care->ParsingResultSuccessGrowthDone(applied);
    EXPECT_FALSE(
        CareCell(1)->gameObject()->FindChild("Hidden")->GetComponent<Widgets::UISprite>()->enabled());
    EXPECT_TRUE(CareCell(1)->gameObject()->FindChild("Thumb")->GetComponent<Widgets::UIWidget>()->enabled());
}

}  // namespace
}  // namespace Pawmark::Interface::Testing
