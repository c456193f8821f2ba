/*
 * Points the room's forward axis along the level's up vector; a zero vector leaves the rotation
 * untouched.
 */
#include "game/Generation/SpecialRoomPrefab.h"

#include "engine/scene/Transform.h"
#include "game/Managers/LevelManager.h"

namespace game {

void SpecialRoomPrefab::Setup() {
    const engine::Vector3 up = LevelManager::UpDirectionVector3();
    if (up.sqrMagnitude() > 0) transform()->SetForward(up);
}

}  // namespace game
