/*
 * Runs the shared steps of picking up a powerup and looks up its display texts by key.
 */
#include "game/Powerups/PowerupSO.h"

#include "game/Effects/EffectsDatabase.h"
#include "game/Events/PowerupGameEvent.h"
#include "game/Loot/EconomyText.h"
#include "game/Powerups/PowerupData.h"

namespace game {

void PowerupSO::OnCollect(int, engine::Vector3) {
    // The kind's own effect comes first, so listeners to the event below find it already applied.
    // This step reports no result, so the event and the discovery follow even if the effect did
    // nothing.
    CollectPowerup();
    if (OnCollectPowerup) OnCollectPowerup->Raise(PowerupData{this});
    EffectsDatabase::TryChangeUnlocked(this, true);
}

std::string PowerupSO::GetName() const { return EconomyText::Get(EconomyText::EffectsTable, powerupName); }
std::string PowerupSO::GetDesc() const { return EconomyText::Get(EconomyText::EffectsTable, powerupDesc); }

void PowerupSO::Describe(engine::FieldVisitor& v) {
    v.Field("powerupIcon", powerupIcon);
    v.Field("powerupId", powerupId);
    v.Field("powerupName", powerupName);
    v.Field("powerupDesc", powerupDesc);
    v.Field("boostIcon", boostIcon);
    // The event channel is a described field like the texts and icons; collecting copes with it
    // being null.
    v.Field("OnCollectPowerup", OnCollectPowerup);
    v.Field("effectIcon", effectIcon);
    v.Field("powerupValue", powerupValue);
}

}  // namespace game
