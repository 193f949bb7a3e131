#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace Pawmark::Interface {

class MailListDelegate;

// The received mail, newest first (the player state keeps it oldest first); no sort and no search.
class MailReceiveTab : public Engine::Component {
public:
    void UpdateList();
    // The mail indexes in the order shown.
    std::vector<int32_t> Indexes() const;

    static void RegisterMembers(Engine::TypeInfo<MailReceiveTab>& info);

protected:
    void Awake() override;

private:
    Engine::Ref<MailListDelegate> _listDelegate;
};

}  // namespace Pawmark::Interface
