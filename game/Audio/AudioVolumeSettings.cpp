/*
 * Keeps the volume source and the applied event in function-local statics, built on first use; the
 * static reset empties both, so old callbacks don't linger.
 */
#include "game/Audio/AudioVolumeSettings.h"

#include "engine/core/StaticReset.h"

namespace game {

std::function<std::optional<AudioVolumes>()>& AudioVolumeSettings::Source() {
    static std::function<std::optional<AudioVolumes>()> source;
    return source;
}

engine::Event<>& AudioVolumeSettings::OnApplied() {
    static engine::Event<> applied;
    return applied;
}

QUELMIRE_STATIC_RESET(AudioVolumeSettings) {
    AudioVolumeSettings::Source() = nullptr;
    AudioVolumeSettings::OnApplied().Clear();
}

}  // namespace game
