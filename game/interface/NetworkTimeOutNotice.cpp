/*
 * Gives the network manager a callback that captures nothing and looks up the interface manager at
 * each time-out.
 */
#include "game/interface/NetworkTimeOutNotice.h"

#include "game/common/NetworkResultCode.h"
#include "game/interface/InterfaceManager.h"
#include "game/network/NetworkManager.h"

namespace Pawmark::Interface {

void NetworkTimeOutNotice::Install() {
    Network::NetworkManager::SetTimeOutReporter([](const Network::NetworkInfo&) {
        if (InterfaceManager* interface = InterfaceManager::Instance()) {
            interface->ShowNetworkErrorPopup(static_cast<int32_t>(Common::NetworkResultCode::TIME_OUT));
            // HideSpinner() keeps the keys, so they are cleared separately.
            interface->ClearSpinnerKeySet();
            interface->HideSpinner();
        }
    });
}

}  // namespace Pawmark::Interface
