/*
 * Plays one fixed clip through the sound manager, or does nothing in a build without one.
 */
#include "game/interface/ErrorSound.h"

#if defined(PAWMARK_HAVE_SOUND_MANAGER)
#include "game/sound/SoundManager.h"
#endif

namespace Pawmark::Interface {

void ErrorSound::Play() {
#if defined(PAWMARK_HAVE_SOUND_MANAGER)
    if (auto* sound = Sound::SoundManager::Instance()) sound->PlaySFX(kClipName);
#endif
}

}  // namespace Pawmark::Interface
