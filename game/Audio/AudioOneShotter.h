#pragma once
// Plays its sound once at its own position when told (footsteps, props).
#include "engine/scene/Behaviour.h"
#include "game/Audio/AudioEventSO.h"

namespace game {

class AudioOneShotter : public engine::Behaviour {
public:
    AudioEventSO* soundEffect = nullptr;
    void Play();
};

}  // namespace game
