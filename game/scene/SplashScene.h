#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"

namespace Engine {
class VideoPlayer;
}

namespace Pawmark::Scene {

// The first scene's component: keeps the screen awake in portrait, plays the opening clip "CI" full
// screen without controls and loads the title scene two frames after the clip has ended. A missing
// or broken clip ends at once, so the title follows straight away.
class SplashScene : public Engine::Component {
public:
    static constexpr const char* kVideoName = "CI";
    static constexpr const char* kNextSceneName = "TitleScene";

    static void RegisterMembers(Engine::TypeInfo<SplashScene>& info);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine LoadTitleAfterTwoFrames();

    Engine::Ref<Engine::VideoPlayer> _player;
    int _finishedListener = -1;
    bool _titleRequested = false;
};

}  // namespace Pawmark::Scene
