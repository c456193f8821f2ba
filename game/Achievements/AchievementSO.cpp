/*
 * Loads an achievement's configuration, checks it and turns its locale keys into display text.
 */
#include "game/Achievements/AchievementSO.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ContentErrors.h"
#include "engine/text/Localization.h"
#include "game/Achievements/AchievementTrigger.h"

namespace game {

// The key is looked up on every call and the result is not stored here.
std::string AchievementSO::Title() const { return engine::Localization::Get().GetString(title); }
std::string AchievementSO::Description() const { return engine::Localization::Get().GetString(description); }

void AchievementSO::Describe(engine::FieldVisitor& v) {
    // Changing an id in content detaches the achievement from its saved state, and it starts again
    // as locked.
    v.Field("id", id);
    v.Field("title", title);
    v.Field("description", description);
    v.Field("icon", icon);
    v.Field("iconGray", iconGray);
    v.Field("isSecret", isSecret);
    v.Field("steamworksID", steamworksID);
    v.Field("appleID", appleID);
    v.Field("androidID", androidID);
    v.Field("trigger", trigger);
}

// Only the id is required; an achievement without a trigger passes, and the manager skips its
// wiring.
void AchievementSO::Validate(engine::ContentErrors& errors) const {
    // The id keys the saved state: without one the unlock has nowhere to go.
    if (id.empty()) errors.Add(name, "id", "achievement '" + name + "' has no id");
}

QUELMIRE_REGISTER_ASSET(AchievementSO)

}  // namespace game
