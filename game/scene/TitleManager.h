#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/common/SingleInstance.h"

namespace Pawmark::Scene {

// The title scene's manager. When created it empties the stored block hash, so that no heartbeat
// runs until a sign-up or login reply brings a new one; when started it plays the title music.
class TitleManager : public Common::SingleInstance<TitleManager> {
public:
    // The registered manager (the first to wake in the scene), or null.
    static TitleManager* Instance() { return Registered(); }

    // Lets the login panel choose again between the start text and the login and sign-up buttons
    // (after an account has been created).
    void UpdateLoginUI();

    Engine::GameObject* LoginUI() const { return _loginUI.Get(); }

    static void RegisterMembers(Engine::TypeInfo<TitleManager>& info);

protected:
    void Awake() override;
    void Start() override;

private:
    // The login panel's object; its component answers "UpdateUI".
    Engine::Ref<Engine::GameObject> _loginUI;
};

}  // namespace Pawmark::Scene
