/*
 * Takes the position at each call; does nothing without a sound.
 */
#include "game/Audio/AudioOneShotter.h"

#include "engine/scene/Transform.h"

namespace game {

void AudioOneShotter::Play() {
    if (soundEffect) soundEffect->PlayOneShot(transform()->position());
}

}  // namespace game
