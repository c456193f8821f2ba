/*
 * Passes the pause state and its start time to the fog material, and does nothing without one.
 */
#include "game/Misc/FogCustomPause.h"

#include "engine/core/Time.h"

namespace game {

void FogCustomPause::Awake() {
    if (material) material->SetFloat("_Paused", 0);
}

void FogCustomPause::SetPause(bool value) {
    if (!material) return;
    const auto t = static_cast<float>(engine::Time::time);
    material->SetFloat("_Paused", value ? 1.0f : 0.0f);
    // Written only on pausing, so resuming leaves the last pause time in place.
    if (value) material->SetFloat("_PausedTime", t);
}

}  // namespace game
