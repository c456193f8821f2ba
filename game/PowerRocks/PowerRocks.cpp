/*
 * Gives power rocks their shared start and connects them to breaking tiles. The installed hook
 * packs the rock and its position into a record, runs the rock's virtual Trigger, then raises the
 * same record on the tile's channel.
 */
#include "game/PowerRocks/PowerRocks.h"

#include "game/Audio/AudioEventSO.h"
#include "game/Events/PowerRocksGameEvent.h"
#include "game/Tiles/TileDestroyable.h"
#include "game/Effects/EffectsDatabase.h"
#include "game/Loot/EconomyText.h"

namespace game {

// The heal and teleport rocks call this before their own checks, so the sound and the discovery
// happen even when their effect is then skipped.
void PowerRocks::Trigger(const PowerRockData&) {
    if (rockStartSound) rockStartSound->PlayOneShot();
    EffectsDatabase::TryChangeUnlocked(this, true);
}

void PowerRocks::InstallTileHook() {
    TileDestroyable::statics.hooks.triggerPowerRock = [](PowerRocks* rock, engine::Vector3 at, PowerRocksGameEvent* channel) {
        if (!rock) return;
        PowerRockData data{rock, at};
        // Runs before the raise, so listeners on the channel see the effect already applied or
        // scheduled.
        rock->Trigger(data);
        if (channel) channel->Raise(data);
    };
}

std::string PowerRocks::PowerName() const { return EconomyText::Get(EconomyText::EffectsTable, powerName); }
std::string PowerRocks::PowerDesc() const { return EconomyText::Get(EconomyText::EffectsTable, powerDesc); }

void PowerRocks::Describe(engine::FieldVisitor& v) {
    v.Field("effectIcon", effectIcon);
    v.Field("itemIcon", itemIcon);
    v.Field("powerName", powerName);
    v.Field("powerDesc", powerDesc);
    v.Field("powerValue", powerValue);
    v.Field("rockStartSound", rockStartSound);
}

}  // namespace game
