#pragma once
// A settings slider's link to one bus. The scene wires the slider's value
// changes to OnSliderChanged; storing the value in the settings is the
// settings screen's job.
#include "engine/scene/Behaviour.h"
#include "game/Audio/AudioManager.h"

namespace game {

class VolumeSlider : public engine::Behaviour {
public:
    AudioManager::VolumeType volumeType = AudioManager::VolumeType::Master;
    void OnSliderChanged(float value) { AudioManager::AdjustBusVolume(volumeType, value); }
};

}  // namespace game
