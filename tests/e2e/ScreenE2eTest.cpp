#include <string>
#include <vector>

#include "tests/e2e/E2eFixture.h"

namespace PawmarkE2e {
namespace {

// The bot plays the screens themselves: every step is a touch on a real button of the real templates
// through the event system, typing into the real fields, or a drag of the real drawer; the checks read
// what the player sees.
class ScreenE2eTest : public E2eTest {
protected:
    // Runs screen lines that must all complete.
    static void Play(BotProcess& bot, const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            const JsonValue done = bot.Run(line);
            ASSERT_EQ(done["result"].AsString(), "completed") << line << " -> " << done.ToJson();
        }
    }
};

TEST_F(ScreenE2eTest, ANewPlayerAgreesSignsUpLogsInAndToursTheTabsByTouch) {
    BotProcess& bot = NewBot("walker");
    // A first start asks to agree to both terms (each page opened before its box) and to read them.
    Play(bot, {
                  "wait_shown AgreeTermPopup/Window timeout 15",
                  "tap AgreeTermPopup/Window/ServiceRow/CheckBox",
              });
    const JsonValue early = bot.Run("expect_shown AgreeTermPopup/Window/ServiceRow/CheckBox/Tick");
    EXPECT_EQ(early["result"].AsString(), "failed") << "a box cannot be ticked before its page was opened";
    Play(bot, {
                  "tap AgreeTermPopup/Window/ServiceRow/Link",
                  "tap AgreeTermPopup/Window/ServiceRow/CheckBox",
                  "tap AgreeTermPopup/Window/PrivacyRow/Link",
                  "tap AgreeTermPopup/Window/PrivacyRow/CheckBox",
                  "expect_shown AgreeTermPopup/Window/ServiceRow/CheckBox/Tick",
                  "tap AgreeTermPopup/Window/TopButton",
              });
    // The popup stays until the terms were read to their end.
    Play(bot, {"tap AgreeTermPopup/Window/BottomButton", "expect_shown AgreeTermPopup/Window"});
    Play(bot, {
                  "drag AgreeTermPopup/TermsList/Terms 0 700 20",
                  "wait 0.5",
                  "tap AgreeTermPopup/Window/BottomButton",
                  "wait_hidden AgreeTermPopup/Window timeout 15",
              });

    // Sign-up through its popup: a two-letter id is refused on the popup; typed on to "abcd12", it makes
    // the account.
    Play(bot, {
                  "tap LoginUI/ButtonGroup/SignUpButton",
                  "wait_shown SignUpPopup/Window timeout 15",
                  "type SignUpPopup/Window/IdInput ab",
                  "key return",
                  "tap SignUpPopup/Window/OkButton",
                  "wait_shown SignUpPopup/Window/Fail timeout 15",
                  "expect_hidden SignUpPopup/Window/Info",
                  "type SignUpPopup/Window/IdInput cd12",
                  "key return",
                  "tap SignUpPopup/Window/OkButton",
                  "wait_hidden SignUpPopup/Window timeout 20",
              });
    // The title now offers the automatic login; its tap goes to the main scene with the new account.
    Play(bot, {
                  "wait_shown LoginUI/StartText timeout 10",
                  "expect_hidden LoginUI/ButtonGroup",
                  "tap LoginUI/StartText",
                  "wait_until scene MainScene timeout 30",
                  "wait_text MainTabControlUI/Header/UserName abcd12 timeout 10",
                  "wait_text MainTabControlUI/Header/GemBox/Count 1,000 timeout 10",
              });
    EXPECT_EQ(bot.State()["user_id"].AsString(), "abcd12");

    // The four tabs: each tab's touch marks it and shows its page.
    const std::vector<std::pair<std::string, std::string>> tabs = {
        {"Tab1", "PetShopPage"}, {"Tab3", "CrossBreedPage"}, {"Tab4", "MailPage"}, {"Tab2", "CarePage"}};
    for (const auto& [tab, page] : tabs) {
        Play(bot, {
                      "tap MainTabControlUI/TabBar/Tabs/" + tab,
                      "wait_shown MainTabControlUI/TabBar/Tabs/" + tab + "/Selected timeout 15",
                      "wait 0.6",
                      "expect_shown TabPanel/Pages/" + page,
                  });
        for (const char* other : {"Tab1", "Tab2", "Tab3", "Tab4"}) {
            if (tab == other) continue;
            const JsonValue done =
                bot.Run(std::string("expect_hidden MainTabControlUI/TabBar/Tabs/") + other + "/Selected");
            EXPECT_EQ(done["result"].AsString(), "completed") << tab << " selected, " << other << " too";
        }
    }

    // The care page's drawer: pulled up by its handle, it shows the list; sorted by grade from its menu.
    Play(bot, {
                  "drag CarePage/WindowPanel/Window/Handle 0 600 20",
                  "wait 0.6",
                  "expect_shown CarePage/WindowPanel/Window/List",
                  "tap CarePage/WindowPanel/Window/Tools/Sort/SortBox",
                  "wait_shown Sort/SortBox/DropDown/Item4 timeout 15",
                  "tap Sort/SortBox/DropDown/Item4",
                  "wait_text Sort/SortBox/Text 등급순 timeout 15",
              });

    // A cell's touch makes its cat the main cat; the snack button then feeds that cat on the server.
    const JsonValue before = bot.State();
    RunOk(bot, "free_box");
    const int64_t boxCat = NewCat(before, bot.State());
    ASSERT_GT(boxCat, 0);
    const std::string name = "\"CAT#" + std::to_string(boxCat) + "\"";
    Play(bot, {
                  "wait_hidden BackgroundDimPopup/Dim timeout 15",
                  "drag CarePage/WindowPanel/Window/Handle 0 600 20",
                  "wait_shown \"text:CAT#" + std::to_string(boxCat) + "\" timeout 15",
                  "tap \"text:CAT#" + std::to_string(boxCat) + "\"",
                  "wait_text CarePage/Info/Serial " + name + " timeout 15",
                  "expect_text CarePage/Snack/Remain/Count 3",
                  "wait 2",  // hungry enough to eat (a point a second here)
                  "tap CarePage/Snack",
                  "wait_text CarePage/Snack/Remain/Count 2 timeout 15",
              });
    EXPECT_EQ(bot.State()["snack"].AsLong(), 2) << "the feeding was carried out by the server";

    // A swipe on the page strip moves to the next page and its tab.
    Play(bot, {
                  "tap MainTabControlUI/TabBar/Tabs/Tab1",
                  "wait 0.6",
                  "drag PetShopPage/Back -300 0 12",
                  "wait_shown MainTabControlUI/TabBar/Tabs/Tab2/Selected timeout 15",
                  "expect_hidden MainTabControlUI/TabBar/Tabs/Tab1/Selected",
              });

    // The back key once says how to quit; a second press within 2 s ends the game.
    Play(bot, {"key back", "wait_shown \"text:Press back again to quit.\" timeout 15"});
    bot.Send("key back");
    // The game ends during the wait that follows: that wait never finishes, and the script never ends.
    const size_t after = bot.Send("wait 5");
    EXPECT_TRUE(bot.WaitDone(after, 10).IsNone()) << "the game did not quit on the second back";
    EXPECT_TRUE(bot.Events("end").empty()) << "the script ended instead of the game";
    EXPECT_GE(bot.WaitExit(5), 0);
}

// A sale seen on the screens: the offer shows under the seller's own offers and in the buyer's pet
// shop list once the tab is touched; the buyer touches its cell, and the purchase (the request of the
// cat's detail popup) takes it out of that list and into the buyer's care drawer.
TEST_F(ScreenE2eTest, AnOfferShowsInBothShopListsAndMovesToTheBuyersDrawerWhenBought) {
    BotProcess& sally = NewBot("sally");
    BotProcess& andy = NewBot("andy");
    SignUpAndLogIn(sally, "sally");
    SignUpAndLogIn(andy, "andy");
    const int64_t offer = FreeBoxCat(sally);
    ASSERT_GT(offer, 0);
    RunOk(sally, "sell " + std::to_string(offer) + " 100 1");
    const std::string name = "CAT#" + std::to_string(offer);

    Play(sally, {
                    "wait_hidden BackgroundDimPopup/Dim timeout 15",
                    "tap MainTabControlUI/TabBar/Tabs/Tab1",
                    "wait_shown \"PetShopPage/Mine/List/text:" + name + "\" timeout 10",
                    "expect_hidden \"PetShopPage/Users/List/text:" + name + "\"",
                });
    Play(andy, {
                   "tap MainTabControlUI/TabBar/Tabs/Tab1",
                   "wait_shown \"PetShopPage/Users/List/text:" + name + "\" timeout 10",
                   "tap \"PetShopPage/Users/List/text:" + name + "\"",
               });
    RunOk(andy, "buy " + std::to_string(offer));
    EXPECT_FALSE(FindCat(andy.State(), offer).IsNone());
    Play(andy, {
                   "wait_hidden \"PetShopPage/Users/List/text:" + name + "\" timeout 10",
                   "tap MainTabControlUI/TabBar/Tabs/Tab2",
                   "wait 0.6",
                   "drag CarePage/WindowPanel/Window/Handle 0 600 20",
                   "wait_shown \"WindowPanel/Window/List/text:" + name + "\" timeout 10",
               });
}

}  // namespace
}  // namespace PawmarkE2e
