/*
 * Requests the ghosts through a spawn event, re-arms their shared failure flag and points the
 * target at the exit.
 */
#include "game/Generation/SpecialRooms/StealthRoom.h"

#include "game/Events/EnemySpawnGameEvent.h"
#include "game/Events/Vector3Event.h"
#include "game/Generation/SpecialRooms/StealthGhost.h"
#include "game/Managers/LevelManager.h"

namespace game {

void StealthRoom::Setup() {
    SpecialRoomPrefab::Setup();
    if (OnSpawnEnemies)
        OnSpawnEnemies->Raise(
            EnemySpawnData(ghostCount, ghostAttributes, ghostExtra, ghostSpread, distanceFromStart, 0, {}, false));
    // The flag is static and outlives a floor; left set, it would make the ghosts ignore
    // detections.
    StealthGhost::statics.failed = false;
    if (onUpdateTargetPosition && LevelManager::exit) onUpdateTargetPosition->Raise(LevelManager::TileToPositionWorld(*LevelManager::exit));
}

}  // namespace game
