/*
 * Registers the component types of the tabs, lists and cells through one explicit call per type. A
 * linker takes an object file out of a static library only when something refers to it, so a type
 * named solely by a scene or template could be left out together with its own registration. The
 * call therefore has to run before anything that looks these classes up by name is loaded.
 */
#include "game/interface/tab/TabRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/character/SpinObject.h"
#include "game/interface/cell/CareCatCell.h"
#include "game/interface/cell/CrossBreedingCatCell.h"
#include "game/interface/cell/MailCell.h"
#include "game/interface/cell/MarketCatCell.h"
#include "game/interface/cell/MyCatCell.h"
#include "game/interface/list/CareCatListDelegate.h"
#include "game/interface/list/CrossBreedMyTab.h"
#include "game/interface/list/CrossBreedUserTab.h"
#include "game/interface/list/CrossBreedingCatListDelegate.h"
#include "game/interface/list/DropDownItem.h"
#include "game/interface/list/MailListDelegate.h"
#include "game/interface/list/MailReceiveTab.h"
#include "game/interface/list/MailSendTab.h"
#include "game/interface/list/MarketCatListDelegate.h"
#include "game/interface/list/PetShopMyTab.h"
#include "game/interface/list/PetShopUserTab.h"
#include "game/interface/list/UIDropDownGroup.h"
#include "game/interface/list/UIReuseMultiVerticalDragScrollView.h"
#include "game/interface/tab/CareTabUI.h"
#include "game/interface/tab/MainTabControlUI.h"
#include "game/interface/tab/MainTabDragDropItem.h"
#include "game/interface/tab/MainTabDragDropSurface.h"
#include "game/interface/tab/MyCatDragWindowPopup.h"
#include "game/interface/tab/PetShopOfficialTab.h"
#include "game/interface/tab/TabItem.h"
#include "game/interface/tab/TabMover.h"
#include "game/utils/UITimer.h"

namespace Pawmark::Interface {

// Each call instantiates a template with the component's type, so a type added here also needs its
// full header included above; a forward declaration is not enough. TabItem and TabMover also carry
// a registration macro in their own files, so this list is not the only place that names them.
void TabRegistration::RegisterAll() {
    Engine::RegisterComponent<MainTabControlUI>();
    Engine::RegisterComponent<TabItem>();
    Engine::RegisterComponent<TabMover>();
    Engine::RegisterComponent<MyCatDragWindowPopup>();
    Engine::RegisterComponent<UIDropDownGroup>();
    Engine::RegisterComponent<DropDownItem>();
    Engine::RegisterComponent<MainTabDragDropItem>();
    Engine::RegisterComponent<MainTabDragDropSurface>();
    Engine::RegisterComponent<CareTabUI>();
    Engine::RegisterComponent<PetShopOfficialTab>();
    Engine::RegisterComponent<CareCatListDelegate>();
    Engine::RegisterComponent<CareCatCell>();
    Engine::RegisterComponent<MyCatCell>();
    Engine::RegisterComponent<CrossBreedMyTab>();
    Engine::RegisterComponent<CrossBreedUserTab>();
    Engine::RegisterComponent<PetShopMyTab>();
    Engine::RegisterComponent<PetShopUserTab>();
    Engine::RegisterComponent<MarketCatListDelegate>();
    Engine::RegisterComponent<MarketCatCell>();
    Engine::RegisterComponent<MailReceiveTab>();
    Engine::RegisterComponent<MailSendTab>();
    Engine::RegisterComponent<MailListDelegate>();
    Engine::RegisterComponent<MailCell>();
    Engine::RegisterComponent<CrossBreedingCatListDelegate>();
    Engine::RegisterComponent<CrossBreedingCatCell>();
    Engine::RegisterComponent<UIReuseMultiVerticalDragScrollView>();
    Engine::RegisterComponent<UITimer>();
    // This one is qualified because it sits in the Inputs namespace, unlike the other types in the
    // list.
    Engine::RegisterComponent<Inputs::SpinObject>();
}

}  // namespace Pawmark::Interface
