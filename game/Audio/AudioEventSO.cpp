/*
 * Registers the event path with the audio engine on load and plays the event once on request, at
 * the origin or at a given position.
 */
#include "game/Audio/AudioEventSO.h"

#include "engine/assets/AssetRegistry.h"
#include "game/Audio/AudioManager.h"

namespace game {

QUELMIRE_REGISTER_ASSET(AudioEventSO)

void AudioEventSO::OnLoad() {
    if (!eventReference.IsNull()) engine::AudioEngine::RegisterEvent(eventReference.path);
}

void AudioEventSO::PlayOneShot() const {
    // Only this overload asks for a manager; the one with a position plays regardless.
    if (!AudioManager::Instance()) return;
    engine::AudioEngine::PlayOneShot(eventReference, {});
}

void AudioEventSO::PlayOneShot(engine::Vector3 worldPos) const { engine::AudioEngine::PlayOneShot(eventReference, worldPos); }

}  // namespace game
