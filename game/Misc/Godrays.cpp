/*
 * Turns the object to face down from the floor, keeping its rotation when the up direction is
 * zero.
 */
#include "game/Misc/Godrays.h"

#include "engine/scene/GameObject.h"
#include "game/Managers/LevelManager.h"

namespace game {

void Godrays::SetDirection() {
    engine::Vector3 down = LevelManager::UpDirectionVector3() * -1.0f;
    if (down.sqrMagnitude() > 0) transform()->SetRotation(engine::Quaternion::LookRotation(down));
}

}  // namespace game
