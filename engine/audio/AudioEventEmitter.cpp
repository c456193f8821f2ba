/*
 * Keeps one engine instance per emitter, made on the first successful Play(), reused by later ones
 * and released in OnDestroy(); the listener pushes its position to the engine on enable and on
 * every LateUpdate().
 */
#include "engine/audio/AudioEventEmitter.h"

#include "engine/scene/GameObject.h"

namespace engine {

void AudioEventEmitter::Play() {
    if (!current.isValid()) {
        current = AudioEngine::CreateInstance(eventReference);
        if (!current.isValid()) return;
        // Distances are applied only when the instance is made, so later changes to the override
        // fields do not reach a kept instance.
        if (overrideAttenuation) current.setMinMaxDistance(overrideMinDistance, overrideMaxDistance);
        AudioEngine::AttachInstanceToGameObject(current, gameObject());
    }
    current.start();
}

void AudioEventEmitter::Stop() { current.stop(StopMode::AllowFadeout); }

bool AudioEventEmitter::IsPlaying() const {
    auto s = current.getPlaybackState();
    return current.isValid() && s != PlaybackState::Stopped && s != PlaybackState::Stopping;
}

void AudioEventEmitter::OnDestroy() {
    current.stop(StopMode::Immediate);
    current.release();
}

void AudioListener::OnEnable() { AudioEngine::SetListenerPosition(transform()->position()); }
void AudioListener::LateUpdate() { AudioEngine::SetListenerPosition(transform()->position()); }
void AudioListener::OnDisable() { AudioEngine::ClearListener(); }

}  // namespace engine
