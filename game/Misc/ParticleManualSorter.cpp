/*
 * Recomputes the particle renderer's sorting order from the object's z on every Update, measured
 * from half the level's y length and signed by the up direction.
 */
#include "game/Misc/ParticleManualSorter.h"

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/Managers/LevelManager.h"

namespace game {

void ParticleManualSorter::Awake() {
    if (!particleRenderer) particleRenderer = GetComponent<engine::Renderer>();
}

int ParticleManualSorter::OrderAt(float z) const {
    const int h = LevelManager::yLength / 2;
    const float d = LevelManager::UpDirection.y;
    // With yLength 20, up y 1 and offset 1, z = 12.5 gives 1 - 25 = -24.
    return offset - static_cast<int>(d * (z - static_cast<float>(h)) * sortingOrderScale);
}

void ParticleManualSorter::Update() {
    if (particleRenderer) particleRenderer->sortingOrder = OrderAt(transform()->position().z);
}

}  // namespace game
