#pragma once
// The game's sound type: one audio event. Loading the asset makes its event
// known to the audio engine.
//   {"type": "AudioEventSO", "name": "ItemPop", "eventReference": "event:/SFX/ItemPop"}
#include "engine/assets/DataAsset.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Vector.h"

namespace game {

class AudioEventSO : public engine::DataAsset {
    QUELMIRE_ASSET(AudioEventSO)
public:
    engine::EventReference eventReference;

    void Describe(engine::FieldVisitor& v) override { v.Field("eventReference", eventReference); }
    void OnLoad() override;

    // Once at the world origin; nothing without an AudioManager.
    void PlayOneShot() const;
    // Once at a world position.
    void PlayOneShot(engine::Vector3 worldPos) const;
};

}  // namespace game
