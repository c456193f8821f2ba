/*
 * Starts the particle system from a routine that waits one frame after Start; without a system on
 * the object the routine ends without playing.
 */
#include "game/Misc/ParticleManualPrewarm.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace game {

void ParticleManualPrewarm::Awake() { ps = GetComponent<engine::ParticleSystem>(); }

void ParticleManualPrewarm::Start() { StartRoutine(PlayNextFrame(), "PlayNextFrame"); }

engine::Routine ParticleManualPrewarm::PlayNextFrame() {
    co_await engine::NextFrame{};
    if (ps) ps->Play();
}

}  // namespace game
