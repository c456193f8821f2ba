/*
 * Creates its engine emitter on the first Play and keeps a handle to it, which later Play and Stop
 * calls go through.
 */
#include "game/Audio/AudioEmitter.h"

#include "game/Audio/AudioManager.h"

namespace game {

void AudioEmitter::Start() {
    if (playOnStart) Play();
}

void AudioEmitter::Play() {
    if (!audioEvent) return;
    // The sound and the radius are read only here, when an emitter is made.
    if (!emitterHandle)
        emitterHandle.Reset(AudioManager::InitialiseEventEmitter(audioEvent->eventReference, gameObject(), attenuationRadius));
    if (auto* e = emitterHandle.Get()) e->Play();
}

void AudioEmitter::Stop() {
    if (auto* e = emitterHandle.Get()) e->Stop();
}

}  // namespace game
