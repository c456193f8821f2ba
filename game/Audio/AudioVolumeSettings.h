#pragma once
// Where the audio layer reads the player's volumes from. The settings layer
// sets Source() to read its live settings and raises OnApplied() each time
// it applies them (every scene load, every change, after a save load), so
// the buses always follow the settings.
#include <functional>
#include <optional>

#include "engine/core/Event.h"

namespace game {

struct AudioVolumes {
    float masterVolume = 0.5f;
    float musicVolume = 0.5f;
    float sfxVolume = 0.5f;
};

class AudioVolumeSettings {
public:
    // Unset, or giving nothing: the buses keep their volumes.
    static std::function<std::optional<AudioVolumes>()>& Source();
    static engine::Event<>& OnApplied();
};

}  // namespace game
