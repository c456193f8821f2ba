/*
 * Switches the material's custom-time keyword with the pause and publishes the real time as a
 * global shader vector, sampled once per SetPause call and not advanced in between.
 */
#include "game/Misc/MaterialCustomPause.h"

#include "engine/core/Time.h"
#include "engine/render/ShaderGlobals.h"

namespace game {

void MaterialCustomPause::Awake() {
    if (material) material->DisableKeyword(Keyword);
}

void MaterialCustomPause::SetPause(bool value) {
    if (!material) return;
    if (value) material->EnableKeyword(Keyword);
    else material->DisableKeyword(Keyword);
    const auto u = static_cast<float>(engine::Time::realtimeSinceStartup);
    // At u = 20 seconds this is {1, 20, 40, 60}.
    timeVector = {u / 20, u, 2 * u, 3 * u};
    engine::ShaderGlobals::SetVector(GlobalTime, timeVector);
}

}  // namespace game
