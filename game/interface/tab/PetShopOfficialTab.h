#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace Widgets {
class UILabel;
}

namespace Pawmark::Interface {

class UITimer;

// The pet shop's own boxes: the first box of the lucky-box table with its name, gem price and the
// buy, gift and information buttons, and the free box that opens again after its countdown.
class PetShopOfficialTab : public Engine::Component {
public:
    static constexpr std::string_view kServiceTermsPath = "/terms-of-service#service14";

    // The box shown and the free box's state, from the content tables and the player state.
    void UpdateList();
    void UpdateFreeBox();
    int32_t boxIndex() const { return _boxIndex; }

    void BuyClickCallback();
    void GiftClickCallback();
    void InfoClickCallback();
    void FreeBoxClickCallback();
    void ServiceClickCallback();

    static void RegisterMembers(Engine::TypeInfo<PetShopOfficialTab>& info);

private:
    void ShowReady();

    Engine::Ref<Widgets::UILabel> _boxNameUL;
    Engine::Ref<Widgets::UILabel> _boxPriceUL;
    Engine::Ref<Engine::GameObject> _remainBoxWidget;
    Engine::Ref<Engine::GameObject> _readyBoxWidget;
    Engine::Ref<UITimer> _remainBoxTimer;
    int32_t _boxIndex = 0;
    int32_t _boxPrice = 0;
};

}  // namespace Pawmark::Interface
