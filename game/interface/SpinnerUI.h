#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace Widgets {
class UILabel;
}

namespace Pawmark::Interface {

// The spinner's "loading" marks: one label of the list at a time, moving on every 0.3 seconds.
class SpinnerUI : public Engine::Component {
public:
    static constexpr float kStepSeconds = 0.3f;

    int32_t CurrentIndex() const { return _curIndex; }

    static void RegisterMembers(Engine::TypeInfo<SpinnerUI>& info);

protected:
    void Update() override;

private:
    std::vector<Engine::Ref<Widgets::UILabel>> _loadingULList;
    int32_t _curIndex = 0;
    float _deltaTime = 0.0f;
};

}  // namespace Pawmark::Interface
