#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace Widgets {
class UILabel;
}

namespace Pawmark::Interface {

// The message for a server error code or a time-out. Its texts come from the language table by
// the code; its OK button sends the player back to the title scene, ends the game, or lets the
// player stay, again by the code.
class NetworkErrorPopup : public Engine::Component {
public:
    // The language keys of one code's message. A message without a sub-message shows an empty one.
    struct MessageKeys {
        int32_t titleKey = 0;
        int32_t messageKey = 0;
        std::optional<int32_t> subMessageKey;
    };
    enum class OkAction { ReturnToTitle, Quit, Stay };

    // Nothing for a code the table does not know (the template's own texts then show).
    static std::optional<MessageKeys> FindMessageKeys(int32_t errorCode);
    static OkAction OkActionFor(int32_t errorCode);

    // Fills the labels the template has for this code and plays the error sound.
    void Init(int32_t errorCode);
    void OkClickCallback();

    int32_t ErrorCode() const { return _errorCode; }

    static void RegisterMembers(Engine::TypeInfo<NetworkErrorPopup>& info);

private:
    Engine::Ref<Widgets::UILabel> _titleUL;
    Engine::Ref<Widgets::UILabel> _messageUL;
    Engine::Ref<Widgets::UILabel> _subMessageUL;
    int32_t _errorCode = 0;
};

}  // namespace Pawmark::Interface
