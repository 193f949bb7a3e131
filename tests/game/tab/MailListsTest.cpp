/*
 * Fills a player's mailbox with three received and two sent mails, builds the tab scene, glides
 * the strip to the mail page and reads both lists back through the labels and sprites of their
 * grid cells. The mail is stored before the scene is built, so a test starts with filled lists.
 * Rows are addressed by list position, not by mail number. Taps go to a row's screen point and
 * need a step before their effect is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/interface/tab/TabMover.h"
#include "game/language/LanguageManager.h"
#include "tests/game/tab/TabTestWorld.h"
#include "widgets/UIReuseGrid.h"
#include "widgets/UIReuseScrollViewCell.h"
#include "widgets/UISprite.h"
#include "widgets/UITexture.h"

namespace Pawmark::Interface::Testing {
namespace {

constexpr const char* kReceived = "TabPanel/Pages/MailPage/Received";
constexpr const char* kSent = "TabPanel/Pages/MailPage/Sent";

class MailListsTest : public TabTestWorld {
protected:
    void SetUp() override {
        TabTestWorld::SetUp();
        // Mail goes in oldest first, the reverse of what the lists show: mail 13 ends up in
        // received row 0, mail 12 in row 1 and mail 11 in row 2. In the sent list mail 22 is row 0
        // and mail 21 row 1.
        player->SetReceiveMail(11, 1, "giver01", "2026-03-10 10:00:00", 0);
        player->SetReceiveMail(12, 2, "buyer01", "2026-03-11 11:00:00", 300);
        player->SetReceiveMailCatInfo(12, 902, 2, 1);
        player->SetReceiveMail(13, 3, "breeder1", "2026-03-12 12:00:00", 40);
        player->SetReceiveMailCatInfo(13, 903, 1, 1);
        player->SetSendMail(21, "friend01", "2026-03-09 09:00:00");
        player->SetSendMail(22, "friend02", "2026-03-13 09:00:00");
        BuildScene();
        // Rows are tapped by screen position, so the strip gets 60 steps to come to rest on page 4
        // first.
        Get<TabMover>("TabPanel")->MoveTab(4);
        Step(60);
    }

    // Gives null when the section has no grid or the grid has no cell at the index. Callers use
    // the result unchecked, so the index must belong to an existing cell.
    Engine::GameObject* Row(const std::string& section, int index) {
        auto* grid = Get<Widgets::UIReuseGrid>(section + "/List/Grid");
        Widgets::UIReuseScrollViewCell* cell = grid ? grid->GetCellForIndex(index) : nullptr;
        return cell ? cell->gameObject() : nullptr;
    }
    std::vector<std::string> Names(const std::string& section) {
        std::vector<std::string> names;
        auto* grid = Get<Widgets::UIReuseGrid>(section + "/List/Grid");
        for (int i = 0; grid && i < static_cast<int>(grid->Count()); ++i)
            names.push_back(Row(section, i)->FindChild("Name")->GetComponent<Widgets::UILabel>()->text());
        return names;
    }
};

TEST_F(MailListsTest, BothListsShowTheNewestMailFirst) {
    EXPECT_EQ(Names(kReceived), (std::vector<std::string>{"breeder1", "buyer01", "giver01"}));
    EXPECT_EQ(Names(kSent), (std::vector<std::string>{"friend02", "friend01"}));
    EXPECT_EQ(Row(kSent, 0)->FindChild("Date")->GetComponent<Widgets::UILabel>()->text(),
              "2026-03-13 09:00:00");
    EXPECT_TRUE(Row(kSent, 0)->FindChild("Box")->activeSelf());
}

TEST_F(MailListsTest, APresentShowsItsBoxAndNoCatWhileProceedsShowTheCatAndWhatHappened) {
    Engine::GameObject* present = Row(kReceived, 2);
    EXPECT_TRUE(present->FindChild("Box")->activeSelf());
    EXPECT_FALSE(present->FindChild("Thumb")->GetComponent<Widgets::UITexture>()->enabled());
    EXPECT_FALSE(present->FindChild("State")->GetComponent<Widgets::UILabel>()->enabled());

    struct Case {
        int row;
        int languageKey;
    };
    // Row 0 is mail 13, stored with 3 as its second argument, and expects text 304; row 1 is mail
    // 12, stored with 2, and expects text 305.
    for (const Case& c : {Case{0, 304}, Case{1, 305}}) {
        Engine::GameObject* proceeds = Row(kReceived, c.row);
        EXPECT_FALSE(proceeds->FindChild("Box")->activeSelf());
        EXPECT_TRUE(proceeds->FindChild("Thumb")->GetComponent<Widgets::UITexture>()->enabled());
        auto* state = proceeds->FindChild("State")->GetComponent<Widgets::UILabel>();
        EXPECT_TRUE(state->enabled());
        EXPECT_EQ(state->text(), Language::LanguageManager::Instance()->GetLanguageString(c.languageKey));
    }
}

TEST_F(MailListsTest, TappingARowMarksItAndCopyTakesTheOtherPlayersName) {
    Widgets::UICamera::InjectTap(ScreenPoint(Row(kSent, 1)));
    Step();
    EXPECT_TRUE(Row(kSent, 1)->FindChild("Selected")->GetComponent<Widgets::UISprite>()->enabled());
    EXPECT_FALSE(Row(kSent, 0)->FindChild("Selected")->GetComponent<Widgets::UISprite>()->enabled());
    Widgets::UICamera::InjectTap(ScreenPoint(Row(kReceived, 1)->FindChild("Copy")));
    Step();
    EXPECT_EQ(Clipboard(), "buyer01");
}

}  // namespace
}  // namespace Pawmark::Interface::Testing
