/*
 * Checks the four market lists, the player's own and other users' offers in the pet shop and on
 * the breeding market, and then the official box section. The first fixture stores offers with
 * fixed prices and running times, builds the scene and updates the page; its tests bring a page
 * into view, tap or search, and read the cards back as text. The box test uses a bare fixture
 * because its countdown has to be set before the scene is built. Time moves when a test advances
 * the clock, and further steps let the cells take it up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/interface/cell/MarketCatCell.h"
#include "game/interface/list/MarketListTab.h"
#include "game/interface/tab/TabItem.h"
#include "game/interface/tab/TabMover.h"
#include "game/resource/ResourceManager.h"
#include "tests/game/tab/TabTestWorld.h"
#include "widgets/UIInput.h"
#include "widgets/UIReuseGrid.h"

namespace Pawmark::Interface::Testing {
namespace {

constexpr const char* kShopMine = "TabPanel/Pages/PetShopPage/Mine";
constexpr const char* kShopUsers = "TabPanel/Pages/PetShopPage/Users";
constexpr const char* kBreedMine = "TabPanel/Pages/CrossBreedPage/Mine";
constexpr const char* kBreedUsers = "TabPanel/Pages/CrossBreedPage/Users";

class MarketListsTest : public TabTestWorld {
protected:
    void SetUp() override {
        TabTestWorld::SetUp();
        // The player's own pet-shop offers, priced out of serial order; the last has run out.
        AddOffer(&GameData::PlayerState::SetPetShopMyCat, 51, 300, kUserId, 3600);
        AddOffer(&GameData::PlayerState::SetPetShopMyCat, 52, 100, kUserId, 3600);
        AddOffer(&GameData::PlayerState::SetPetShopMyCat, 53, 200, kUserId, 0);
        AddOffer(&GameData::PlayerState::SetPetShopUserCat, 61, 900, "dubu", 3600);
        AddOffer(&GameData::PlayerState::SetPetShopUserCat, 62, 500, "mango", 3600);
        AddOffer(&GameData::PlayerState::SetCrossBreedCat, 71, 40, "haru", 3600);
        AddOffer(&GameData::PlayerState::SetCrossBreedCat, 72, 20, "bori", 3600);
        // The player's own cats on the breeding market; their records name another owner.
        for (int32_t serial : {81, 82}) {
            // The recorded owner differs from the player's name on purpose, so the search test can
            // tell the name a card shows from the one in the record.
            AddCat(serial, 1, 2)->_ownerUserName = "seller";
            player->SetOwnedCatCrossBreedState(serial, true, static_cast<uint64_t>(serial));
            player->SetOwnedCatCrossBreedRemainScheule(serial, 3600);
        }
        // The offers have to be stored before this point so that the lists are filled from them.
        BuildScene();
        tabs->UpdateTabPage();
    }

    // Glides the strip to a page, as the tab would, without the list fetch.
    void ShowPage(int tab) {
        // MoveTab moves the strip, and UpdateTabState is called beside it to set the tab's state.
        // The 60 steps let the glide end before anything is tapped by screen position.
        Get<TabMover>("TabPanel")->MoveTab(tab);
        tabs->UpdateTabState(tab);
        Step(60);
    }

    // Stores an offer through the given PlayerState setter, then fills in price and remaining time
    // on the stored record, found again by serial. A serial must be used in one store only: the
    // lookup tries own shop offers, then other users' shop offers, then breeding offers, and
    // changes the first match.
    void AddOffer(bool (GameData::PlayerState::*add)(const GameData::OwnedCat&), int32_t serial,
                  uint64_t price, const std::string& owner, int32_t remain) {
        GameData::OwnedCat cat;
        cat._serial = serial;
        cat._gen = 1;
        cat._ownerUserName = owner;
        (player->*add)(cat);
        GameData::OwnedCat* stored = player->GetPetShopMyCatWithSerial(serial);
        if (!stored) stored = player->GetPetShopUserCatWithSerial(serial);
        if (!stored) stored = player->GetCrossBreedCatWithSerial(serial);
        ASSERT_NE(stored, nullptr);
        stored->_price = price;
        stored->_remainScheule.SetSchedule(remain);
        // Set even for a time of 0, so an offer that has run out is still a scheduled one whose
        // time is over.
        stored->_remainScheule._active = true;
    }

    // What the list's cards show, in list order: serial and price.
    std::vector<std::string> Cards(const std::string& section) {
        std::vector<std::string> cards;
        auto* grid = Get<Widgets::UIReuseGrid>(section + "/List/Grid");
        for (int i = 0; grid && i < static_cast<int>(grid->Count()); ++i) {
            Widgets::UIReuseScrollViewCell* cell = grid->GetCellForIndex(i);
            // A missing cell is skipped, so the result can be shorter than the grid's count and
            // its positions then no longer match list indexes.
            if (!cell) continue;
            Engine::GameObject* card = cell->gameObject();
            cards.push_back(card->FindChild("Serial")->GetComponent<Widgets::UILabel>()->text() + " " +
                            card->FindChild("Price/Value")->GetComponent<Widgets::UILabel>()->text());
        }
        return cards;
    }
    std::vector<std::string> Owners(const std::string& section) {
        std::vector<std::string> owners;
        auto* grid = Get<Widgets::UIReuseGrid>(section + "/List/Grid");
        for (int i = 0; grid && i < static_cast<int>(grid->Count()); ++i)
            owners.push_back(grid->GetCellForIndex(i)
                                 ->gameObject()
                                 ->FindChild("Owner")
                                 ->GetComponent<Widgets::UILabel>()
                                 ->text());
        return owners;
    }
    // The old text is cleared first because Insert adds to what the field holds: searching "bor"
    // and then "Bori" would otherwise look for "borBori". The step after Submit gives the list
    // time to show the result.
    void Search(const std::string& section, const std::string& text) {
        Tap(section + "/Search");
        auto* input = Get<Widgets::UIInput>(section + "/Search");
        input->SetValue("");
        input->Insert(text);
        input->Submit();
        Step();
    }
};

TEST_F(MarketListsTest, OwnPetShopOffersShowInReverseOrderUntilTheToggleIsUsed) {
    ShowPage(1);
    // The own list starts with falling prices, 300, 200, 100, while the other users' list starts
    // with rising ones, 500 and 900.
    EXPECT_EQ(Cards(kShopMine), (std::vector<std::string>{"CAT#51 300", "CAT#53 200", "CAT#52 100"}));
    EXPECT_EQ(Cards(kShopUsers), (std::vector<std::string>{"CAT#62 500", "CAT#61 900"}));
    Tap(std::string(kShopMine) + "/Tools/Order");
    EXPECT_EQ(Cards(kShopMine), (std::vector<std::string>{"CAT#52 100", "CAT#53 200", "CAT#51 300"}));
}

TEST_F(MarketListsTest, SortBoxLabelsByIndexAndSortsByPriceForTheFirstChoice) {
    ShowPage(1);
    const std::string box = std::string(kShopUsers) + "/Tools/Sort/SortBox";
    Tap(box);
    Tap(box + "/DropDown/Item2");  // by acquisition
    EXPECT_EQ(Text(box + "/Text"), "획득순");
    Tap(box);
    EXPECT_TRUE(Get<Widgets::UILabel>(box + "/DropDown/Item2/SelectText")->enabled());
    Tap(box + "/DropDown/Item1");
    EXPECT_EQ(Text(box + "/Text"), "가격순");
    EXPECT_EQ(Cards(kShopUsers), (std::vector<std::string>{"CAT#62 500", "CAT#61 900"}));
    // Index 9 is outside the drop-down's entries, so the box falls back to the label for the whole
    // list.
    Get<MarketListTab>(kShopUsers)->DropDownSelectItem(9);
    EXPECT_EQ(Text(box + "/Text"), "전체");
}

TEST_F(MarketListsTest, SearchKeepsOffersWhoseOwnerNameHoldsTheText) {
    ShowPage(3);
    Search(kBreedUsers, "bor");
    // "bor" is part of "bori" but not of "haru", so one offer of the two is left.
    EXPECT_EQ(Cards(kBreedUsers), (std::vector<std::string>{"CAT#72 20"}));
    Search(kBreedUsers, "Bori");  // case counts
    EXPECT_TRUE(Cards(kBreedUsers).empty());
    // An empty text lifts the filter and brings both offers back.
    Search(kBreedUsers, "");
    EXPECT_EQ(Cards(kBreedUsers).size(), 2u);

    // The player's own breeding offers show the player's name, and a part of it finds them all.
    EXPECT_EQ(Owners(kBreedMine), (std::vector<std::string>{kUserId, kUserId}));
    Search(kBreedMine, "nabi");
    EXPECT_EQ(Cards(kBreedMine).size(), 2u);
    // "sell" is part of the recorded owner "seller", not of the name on the cards, and still finds
    // both offers. Together with the search above, the own list has to match on either name.
    Search(kBreedMine, "sell");
    EXPECT_EQ(Cards(kBreedMine).size(), 2u);
    Search(kBreedMine, "nobody");
    EXPECT_TRUE(Cards(kBreedMine).empty());
}

TEST_F(MarketListsTest, AnEndedOwnOfferIsMaskedAndItsMaskTakesItBack) {
    Step(2);
    auto* grid = Get<Widgets::UIReuseGrid>(std::string(kShopMine) + "/List/Grid");
    // In the starting order 51, 53, 52 the offer with no time left is at index 1, and index 0
    // holds CAT#51 with 3600 seconds to go.
    Engine::GameObject* ended = grid->GetCellForIndex(1)->gameObject();  // CAT#53
    Engine::GameObject* running = grid->GetCellForIndex(0)->gameObject();
    ASSERT_TRUE(ended->FindChild("Block")->activeSelf());
    // This has to be checked before the clock moves, since the advance of 3601 seconds also ends
    // the offers given 3600.
    EXPECT_FALSE(running->FindChild("Block")->activeSelf());
    // The others' offers run out without a mask.
    AdvanceSeconds(3601);
    Step(40);
    EXPECT_FALSE(Get<Widgets::UIReuseGrid>(std::string(kShopUsers) + "/List/Grid")
                     ->GetCellForIndex(0)
                     ->gameObject()
                     ->FindChild("Block")
                     ->activeSelf());

    // The mask is tapped by screen position, so the pet-shop page has to be in view first.
    ShowPage(1);
    ASSERT_TRUE(ended->FindChild("Block")->activeSelf());
    Widgets::UICamera::InjectTap(ScreenPoint(ended->FindChild("Block")));
    Step();
    EXPECT_EQ(SentPaths().back(), "/cat_auction_cancel");
}

TEST_F(MarketListsTest, CopyOnACardTakesTheSellersName) {
    ShowPage(1);
    Engine::GameObject* card =
        Get<Widgets::UIReuseGrid>(std::string(kShopUsers) + "/List/Grid")->GetCellForIndex(0)->gameObject();
    Widgets::UICamera::InjectTap(ScreenPoint(card->FindChild("Copy")));
    Step();
    // Offers of other users are sorted by rising price, so index 0 is CAT#62 at 500, sold by
    // "mango".
    EXPECT_EQ(Clipboard(), "mango");
}

TEST_F(MarketListsTest, AWideDragOnACardSwipesThePagesAndATallOneScrollsTheList) {
    // Three more offers make six, enough rows for the list to have something to scroll.
    for (int32_t serial : {54, 55, 56})
        AddOffer(&GameData::PlayerState::SetPetShopMyCat, serial, 10, kUserId, 3600);
    tabs->UpdateTabPage();
    ShowPage(1);
    auto* grid = Get<Widgets::UIReuseGrid>(std::string(kShopMine) + "/List/Grid");
    Engine::GameObject* card = grid->GetCellForIndex(0)->gameObject();
    const float listY = Object(std::string(kShopMine) + "/List")->transform().localPosition().y;
    // A drag mostly upwards moves the list (six offers in three rows, more than it shows).
    Drag(std::string(kShopMine) + "/List/Grid/" + card->name(), 4.0f, 120.0f);
    EXPECT_NE(Object(std::string(kShopMine) + "/List")->transform().localPosition().y, listY);
    EXPECT_TRUE(tabs->Tab(1)->isActive());
    // The list may still be moving after the release, so it is left to settle before its height is
    // taken as the reference for the wide drag.
    Step(60);

    // A wide drag to the left takes the strip to the care page and leaves the list where it was.
    const float settledY = Object(std::string(kShopMine) + "/List")->transform().localPosition().y;
    Drag(std::string(kShopMine) + "/List/Grid/" + card->name(), -420.0f, 0.0f);
    Step(60);
    EXPECT_TRUE(tabs->Tab(2)->isActive());
    EXPECT_NEAR(Object("TabPanel")->transform().localPosition().x, -720.0f, 1.0f);
    // The height must match exactly, which shows that the wide drag went to the strip alone.
    EXPECT_FLOAT_EQ(Object(std::string(kShopMine) + "/List")->transform().localPosition().y, settledY);
}

}  // namespace
}  // namespace Pawmark::Interface::Testing

namespace Pawmark::Interface::Testing {
namespace {

// Adds no set-up of its own, so the test can set the free box's schedule before it builds the
// scene.
class OfficialBoxTest : public TabTestWorld {};

TEST_F(OfficialBoxTest, OnlyTheTablesFirstBoxIsSoldAndTheFreeBoxShowsItsCountdownThenOpens) {
    player->SetNextCatBoxOpenSchedule(90);
    BuildScene();
    const std::string official = "TabPanel/Pages/PetShopPage/Official";
    const auto& boxes = Resource::ResourceManager::Instance()->GetShopLuckyBoxDic();
    // With a single box in the table, showing the first one would prove nothing; this also makes
    // sure that front() has a record to return.
    ASSERT_GT(boxes.Count(), 1u);
    EXPECT_EQ(Text(official + "/Box/Name"), boxes.Records().front()._name);
    EXPECT_EQ(Text(official + "/Box/Price/Value"), std::to_string(boxes.Records().front()._buyValue));
    EXPECT_TRUE(Object(official + "/Free/Remain")->activeSelf());
    EXPECT_FALSE(Object(official + "/Free/Ready")->activeSelf());
    // 90 seconds are shown as hours, minutes and seconds: 1 minute and 30 seconds.
    EXPECT_EQ(Text(official + "/Free/Remain/Timer"), "00:01:30");

    // One second past the 90, followed by steps so the section can switch from the countdown to
    // the ready button.
    AdvanceSeconds(91);
    Step(40);
    EXPECT_FALSE(Object(official + "/Free/Remain")->activeSelf());
    ASSERT_TRUE(Object(official + "/Free/Ready")->activeSelf());
    // The ready button belongs to page 1, which has to glide into view before it can be tapped.
    Get<TabMover>("TabPanel")->MoveTab(1);
    Step(60);
    Tap(official + "/Free/Ready");
    ASSERT_FALSE(SentPaths().empty());
    EXPECT_EQ(SentPaths().back(), "/cat_timer_box_open");
}

}  // namespace
}  // namespace Pawmark::Interface::Testing
