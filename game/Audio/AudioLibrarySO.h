#pragma once
// A list of sounds that code can find by the asset's name.
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "game/Audio/AudioEventSO.h"

namespace game {

class AudioLibrarySO : public engine::DataAsset {
    QUELMIRE_ASSET(AudioLibrarySO)
public:
    std::vector<AudioEventSO*> audioEvents;

    void Describe(engine::FieldVisitor& v) override { v.Field("audioEvents", audioEvents); }

    // The first sound whose asset name is exactly `name`: writes its event
    // into `resultReference` and gives true; false leaves it untouched.
    bool GetAudioEventByName(engine::EventReference& resultReference, const std::string& name) const;
};

}  // namespace game
