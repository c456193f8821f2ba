/*
 * Schedules a delayed move of the player to a random tile when a rock breaks close by. Trigger
 * picks the destination and starts the tween, and DoTeleport later plays the effects and raises
 * the destination for whoever moves the player. The pending tween lives in the shared asset, so it
 * has to be killed explicitly when a floor is left behind.
 */
#include "game/PowerRocks/TeleportPowerRocks.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ContentErrors.h"
#include "engine/scene/GameObject.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Events/Vector3Event.h"
#include "game/Generation/Cell.h"
#include "game/Managers/LevelManager.h"
#include "game/Variables/Vector3Variable.h"

namespace game {

void TeleportPowerRocks::DropPendingTeleports() {
    // Goes through the registered assets because the tween belongs to the asset and not to an
    // object of the floor.
    for (auto* rock : engine::AssetRegistry::Get().All<TeleportPowerRocks>()) rock->teleportTween.Kill();
}

void TeleportPowerRocks::Trigger(const PowerRockData& data) {
    PowerRocks::Trigger(data);
    // Drawn whatever follows, so the floor's draw order does not depend on
    // where the player stood.
    Cell* cell = LevelManager::GetRandomTile();
    // The range is inclusive: a player 2 across and 2 up from the rock is about 2.83 away and gets
    // teleported, while 3 across and 2 up is about 3.61 and does not.
    if (cell && playerPosition && (playerPosition->value - data.position).magnitude() <= 3.5f) {
        engine::Vector3 destination = cell->WorldPosition();
        teleportTween.Kill();
        // The destination is captured by value, so the cell is not touched again after the delay.
        // Killing the earlier tween first leaves one pending teleport per asset.
        teleportTween = engine::Tweens::DelayedCall(delayBeforeTeleport, [this, destination] { DoTeleport(destination); });
    }
    // Plays at the rock even when the player is out of range.
    if (teleportEffectTemplate) engine::Instantiate(*teleportEffectTemplate, data.position);
}

void TeleportPowerRocks::DoTeleport(engine::Vector3 destination) {
    if (teleportEffectTemplate) engine::Instantiate(*teleportEffectTemplate, destination);
    if (teleportSound) teleportSound->PlayOneShot(destination);
    if (teleportPlayer) teleportPlayer->Raise(destination);
}

void TeleportPowerRocks::Describe(engine::FieldVisitor& v) {
    PowerRocks::Describe(v);
    v.Field("teleportPlayer", teleportPlayer);
    v.Field("delayBeforeTeleport", delayBeforeTeleport);
    v.Field("teleportSound", teleportSound);
    v.Field("playerPosition", playerPosition);
}

void TeleportPowerRocks::Validate(engine::ContentErrors& errors) const {
    if (!playerPosition) errors.Add(name, "playerPosition", "teleport rock '" + name + "' names no player position");
}

QUELMIRE_REGISTER_ASSET(TeleportPowerRocks)

}  // namespace game
