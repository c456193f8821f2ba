/*
 * Places the shadow at the player's x and z but at its own base height, so a player who rises does
 * not lift it, then shifts it by upOffset.
 */
#include "game/Misc/PlayerShadow.h"

#include "engine/scene/GameObject.h"
#include "game/Managers/LevelManager.h"
#include "game/Variables/Vector3Variable.h"

namespace game {

void PlayerShadow::LateUpdate() {
    if (!playerPosition) return;
    const engine::Vector3 u = LevelManager::UpDirectionVector3();
    const engine::Vector3 p = playerPosition->value;
    transform()->SetPosition({p.x - u.x * upOffset, y - u.y * upOffset, p.z - u.z * upOffset});
}

}  // namespace game
