// pawmark-tabscreens: draws the main scene's tab pages headless, with a handful of cats and no server,
// and writes one PNG per screen: each tab page, the care drawer opened, and the drawer's list sorted.

#include <unistd.h>
#include <optional>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/gl/HeadlessRenderer.h"
#include "engine/text/TextBackend.h"
#include "engine/text/ft/FreeTypeTextBackend.h"
#include "game/gamedata/PlayerManager.h"
#include "game/interface/tab/MainTabControlUI.h"
#include "game/interface/tab/MyCatDragWindowPopup.h"
#include "game/interface/tab/TabMover.h"
#include "tools/catsheet/MainScenePreview.h"
#include "tools/common/PictureToolArgs.h"
#include "widgets/UIRenderer.h"

namespace {

using Pawmark::Interface::MainTabControlUI;
using Pawmark::Interface::MyCatDragWindowPopup;

// Cats of the drawer besides the preview's own: serial, generation, grade, growing, on the market.
struct ExtraCat {
    // Also copied into _acquireCount by AddCats, so a higher serial counts as acquired later.
    int serial;
    int gen;
    int grade;
    bool growing;
    bool breeding;
};
// The entries are deliberately unsorted by serial, generation and grade, so a sort in the drawer
// shows as a change of order. All grades from 1 to 5 occur, with grade 4 twice.
const std::vector<ExtraCat> kExtraCats = {
    {205, 3, 5, false, false}, {318, 2, 4, false, true}, {142, 1, 2, false, false},
    {427, 4, 3, true, false},  {96, 2, 1, false, false}, {511, 5, 4, false, false},
};

// Fills the PlayerManager with fixed data for the screens. It runs after MainScenePreview::Build,
// because the cats it adds are copies of the one stored under kSerial; if that cat is absent,
// default cats are used, and without a PlayerManager nothing is added.
void AddCats() {
    Pawmark::GameData::PlayerManager* player = Pawmark::GameData::PlayerManager::Instance();
    if (!player) return;
    player->SetPlayerGem(1234567);
    player->SetPlayerSnack(3);
    const Pawmark::GameData::OwnedCat* first =
        player->GetOwnedCatWithSerial(Pawmark::Tools::MainScenePreview::kSerial);
    for (const ExtraCat& extra : kExtraCats) {
        // Starting from a copy gives each cat the genes and other fields of the preview's cat;
        // just the fields assigned below differ.
        Pawmark::GameData::OwnedCat cat = first ? *first : Pawmark::GameData::OwnedCat();
        cat._serial = extra.serial;
        cat._gen = extra.gen;
        cat._grade = extra.grade;
        cat._acquireCount = extra.serial;
        player->SetOwnedCat(cat);
        // Schedules follow SetOwnedCat because they look the cat up by its serial. The growth time
        // is 3 * 3600 + 125 = 10925 seconds, or 3:02:05.
        if (extra.growing) player->SetOwnedCatGrowthScheule(extra.serial, 3 * 3600 + 125);
        if (extra.breeding) player->SetOwnedCatCrossBreedState(extra.serial, true, 1500);
    }
    player->SetOwnedCatCrossBreedWatingScheule(Pawmark::Tools::MainScenePreview::kSerial, 2 * 3600 + 1800);
    // 318 is the serial of the kExtraCats entry with breeding set, so the two must change
    // together.
    player->SetOwnedCatCrossBreedRemainScheule(318, 5 * 3600);

    // Offers of other players on both markets, and two of the player's own in the pet shop (one ended).
    const char* owners[] = {"dubu", "mango", "haru", "bori", "kongi"};
    // The bound must match the length of owners. The grade formula gives 1, 3, 5, 2, 4 for i = 0
    // to 4, so each grade appears once and out of order, while generations run from 1 to 5.
    for (int i = 0; i < 5; ++i) {
        Pawmark::GameData::OwnedCat offer = first ? *first : Pawmark::GameData::OwnedCat();
        offer._serial = 700 + i;
        offer._gen = 1 + i;
        offer._grade = 1 + (i * 2) % 5;
        offer._ownerUserName = owners[i];
        offer._price = 1200 + 850 * static_cast<uint64_t>(i);
        player->SetCrossBreedCat(offer);
        // The price is also written to the stored record itself. This has to follow
        // SetCrossBreedCat, since the lookup result is dereferenced at once.
        player->GetCrossBreedCatWithSerial(offer._serial)->_price = offer._price;
        player->SetCrossBreedCatRemainScheule(offer._serial, 3600 * (i + 1));
        // The same offer is reused for the pet shop: generation, grade and owner carry over, while
        // the serial moves to 800 + i and the price to 15000 up to 43000.
        offer._serial = 800 + i;
        offer._price = 15000 + 7000 * static_cast<uint64_t>(i);
        player->SetPetShopUserCat(offer);
        player->GetPetShopUserCatWithSerial(offer._serial)->_price = offer._price;
        player->SetPetShopUserCatRemainScheule(offer._serial, 7200 * (i + 1));
    }
    // The mailbox: a present, the proceeds of a sale and of a breeding, and a box the player sent.
    player->SetReceiveMail(31, 1, "dubu", "2026-12-24 18:20:00", 0);
    // The amounts of mails 32 and 33 equal the first pet shop price (15000) and the first breeding
    // price (1200) above.
    player->SetReceiveMail(32, 2, "mango", "2026-12-25 09:05:00", 15000);
    player->SetReceiveMail(33, 3, "haru", "2026-12-25 10:40:00", 1200);
    player->SetReceiveMailCatInfo(32, 950, 2, 1);
    player->SetReceiveMailCatInfo(33, 951, 3, 1);
    for (const auto& mail : player->GetMailReceiveList()) {
        // The cast assigns just the gene part of the mail, leaving its index, sender and amount
        // alone. It comes after SetReceiveMailCatInfo, as mails without a cat serial are skipped.
        if (first && mail->_catSerial > 0) static_cast<Pawmark::GameData::CatGeneFields&>(*mail) = *first;
        // The index staggers the remaining times by ten minutes: mail 31 gets 518400 + 18600 =
        // 537000 seconds, mail 32 gets 537600.
        player->SetReceiveMailSchedule(mail->_index, 6 * 86400 + mail->_index * 600);
    }
    player->SetSendMail(41, "kongi", "2026-12-23 21:10:00");
    player->SetNextCatBoxOpenSchedule(3 * 3600 + 1234);
    // Offer 900 has grade 4, price 25000 and no time left, which makes it the ended one; offer 901
    // has grade 5, price 30000 and a full day.
    for (int i = 0; i < 2; ++i) {
        Pawmark::GameData::OwnedCat offer = first ? *first : Pawmark::GameData::OwnedCat();
        offer._serial = 900 + i;
        offer._grade = 4 + i;
        offer._price = 25000 + 5000 * static_cast<uint64_t>(i);
        player->SetPetShopMyCat(offer);
        player->GetPetShopMyCatWithSerial(offer._serial)->_price = offer._price;
        player->SetPetShopMyCatRemainScheule(offer._serial, i == 0 ? 0 : 86400);
    }
}

// Steps the scene before drawing, so frames decides how far animations have run in the picture. A
// failed write is printed and returned rather than ending the run.
bool Shoot(Engine::HeadlessRenderer& screen, const std::string& folder, const std::string& name, int frames) {
    Pawmark::Tools::MainScenePreview::Step(frames);
    screen.RenderFrame();
    const std::string file = folder + "/" + name + ".png";
    const bool ok = screen.WritePng(file);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", file.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = "docs/screens";
    if (std::optional<int> status =
            Pawmark::Tools::PictureToolArgs::Parse(argc, argv, "pawmark-tabscreens", folder))
        return *status;
    std::filesystem::create_directories(folder);
    Engine::Debug::SetQuiet(false);
    Engine::Application::SetRunning(true);
    // The pictures show the game as a Korean device does.
    Engine::Application::SetSystemLanguage(Engine::SystemLanguage::Korean);
    // Its own preferences and documents, so the player's language choice and stored pictures stay apart.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("pawmark_tabscreens_" + std::to_string(::getpid()));
    // The process id in the name keeps two runs at the same time from sharing preferences or
    // documents.
    std::filesystem::create_directories(scratch);
    // Both paths are set before FreshWorld and Build, so the scene starts with the scratch data.
    Engine::PlayerPrefs::SetFilePath((scratch / "prefs.json").string());
    Engine::Application::SetPersistentDataPath((scratch / "documents").string());
    Pawmark::Tools::MainScenePreview::FreshWorld();

    auto screen = Engine::HeadlessRenderer::Create(540, 960);
    if (!screen) {
        std::fprintf(stderr, "pawmark-tabscreens: no headless OpenGL here\n");
        return 1;
    }
    // A missing FreeType backend does not stop the run; the current text backend simply stays in
    // place.
    if (auto text = Engine::FreeTypeTextBackend::Create()) Engine::TextBackend::SetCurrent(text);
    Widgets::UIRenderer::Install();

    bool ok = Pawmark::Tools::MainScenePreview::Build();
    // The lookups go by object name and need the scene made by Build; a missing object or
    // component leaves a null that the check below turns into an error.
    Engine::GameObject* tabObject = Engine::GameObject::Find("MainTabControlUI");
    auto* tabs = tabObject ? tabObject->GetComponent<MainTabControlUI>() : nullptr;
    Engine::GameObject* drawerObject = Engine::GameObject::Find("WindowPanel");
    auto* drawer = drawerObject ? drawerObject->GetComponent<MyCatDragWindowPopup>() : nullptr;
    if (!ok || !tabs || !drawer) {
        std::fprintf(stderr, "pawmark-tabscreens: the main scene or its tabs did not load\n");
        return 1;
    }
    AddCats();
    // The same number as SetPlayerGem receives in AddCats, here as text. These three calls come
    // after AddCats so that the tabs show the added data.
    tabs->UpdateAssets("1234567");
    tabs->UpdateTabPage();
    tabs->RefreshCareCatInfo();
    // Shoot stands left of && so that the picture is still taken after an earlier one failed; ok
    // then stays false to the end.
    ok = Shoot(*screen, folder, "main-care", 60) && ok;
    drawer->OpenPopup();
    ok = Shoot(*screen, folder, "main-drawer", 60) && ok;
    drawer->DropDownSelectBoxCallback();
    ok = Shoot(*screen, folder, "main-drawer-sortbox", 4) && ok;
    // Item 4 of the sort box is the order that the main-drawer-grade picture shows.
    drawer->DropDownSelectItem(4);
    ok = Shoot(*screen, folder, "main-drawer-grade", 4) && ok;
    drawer->ClosePopup();
    // Gives the drawer 60 frames to close, so that it does not show in the first tab picture.
    Pawmark::Tools::MainScenePreview::Step(60);
    // Each tab number is also an index into names. Entries 0 and 2 are empty and not visited here,
    // so a tab added to this loop needs a name of its own, or its file would be called ".png".
    for (int tab : {1, 3, 4}) {
        // Moved as a swipe would, without the list fetch (there is no server here).
        tabs->UpdateTabState(tab);
        if (auto* mover = tabObject->GetComponentInChildren<Pawmark::Interface::TabMover>())
            mover->MoveTab(tab);
        const char* names[] = {"", "tab-petshop", "", "tab-crossbreed", "tab-mail"};
        ok = Shoot(*screen, folder, names[tab], 90) && ok;
    }
    // The renderer and the text backend are released while the screen still exists, and the world
    // is reset after the screen is gone.
    Widgets::UIRenderer::Uninstall();
    Engine::TextBackend::SetCurrent(nullptr);
    screen.reset();
    Engine::World::Reset();
    std::error_code ignored;
    // The error_code overload keeps a failed clean-up from throwing or changing the exit status.
    std::filesystem::remove_all(scratch, ignored);
    return ok ? 0 : 1;
}
