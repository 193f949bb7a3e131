#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/common/CatSort.h"

namespace Widgets {
class UILabel;
class UISprite;
class UIWidget;
}  // namespace Widgets

namespace Pawmark::Controller {
class MainCatController;
}

namespace Pawmark::Interface {

class CareCatListDelegate;
class UITimer;

// The care page: the main cat's serial, satiety gauge, breeding-wait countdown and snack count, the
// snack, detail and timer buttons, and the drawer's list of the player's cats (sorted as the drawer
// says). Picking a cat in the list makes it the main cat.
class CareTabUI : public Engine::Component {
public:
    static constexpr const char* kMainObjectName = "MainObject";

    void UpdateCatInfo(int32_t serial);
    void RefreshCatInfo() { UpdateCatInfo(_catCatSerial); }
    void UpdateSnackInfo();
    // Rebuilds the drawer's list from the owned cats.
    void UpdateCareCatList();
    // The list's serials in the order shown, from the player state.
    std::vector<int32_t> CareCatSerials() const;

    void SnackButtonClickCallback();
    void DetailClickCallback();
    void BreedTimerClickCallback();

    Common::CatSort CareCatSort() const { return _careCatSort; }
    void SetCareCatSort(Common::CatSort sort) { _careCatSort = sort; }
    bool CareCatAscending() const { return _careCatAscending; }
    void SetCareCatAscending(bool ascending) { _careCatAscending = ascending; }
    int32_t catSerial() const { return _catCatSerial; }
    CareCatListDelegate* listDelegate() const { return _careCatListDelegate.Get(); }

    static void RegisterMembers(Engine::TypeInfo<CareTabUI>& info);

protected:
    void Awake() override;
    // Follows the main cat when something else (the game manager, a processor) loads another one.
    void Update() override;

private:
    void SelectCat(int32_t serial);

    Engine::Ref<Controller::MainCatController> _catController;
    Engine::Ref<Widgets::UILabel> _serialNumberUL;
    Engine::Ref<UITimer> _crossBreedTimer;
    Engine::Ref<Engine::GameObject> _remainSnackUS;
    Engine::Ref<Engine::GameObject> _buySnackUS;
    Engine::Ref<Widgets::UILabel> _remainSnackUL;
    Engine::Ref<Engine::GameObject> _zeroSatietyUW;
    Engine::Ref<Engine::GameObject> _redSatietyUW;
    Engine::Ref<Engine::GameObject> _orangeSatietyUW;
    Engine::Ref<Engine::GameObject> _greenSatietyUW;
    Engine::Ref<CareCatListDelegate> _careCatListDelegate;
    int32_t _catCatSerial = -1;
    bool _careCatAscending = true;
    Common::CatSort _careCatSort = Common::CatSort::ALL;
};

}  // namespace Pawmark::Interface
