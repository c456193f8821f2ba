/*
 * Checks the numbers and references of the cave run's settings and names its fields for the
 * engine. Validate reports each bad value it meets and carries on, so one pass can list several
 * gaps; it changes no setting. Describe hands the members to a visitor under fixed string names.
 * The two are independent: a field added to Describe gets no range check until Validate tests it
 * as well.
 */
#include "game/Managers/FloorLoopSettings.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ContentErrors.h"

#include "game/Audio/AudioEventSO.h"
#include "game/Generation/CaveDataScriptableObject.h"
#include "game/Generation/GenerationSettingsScriptableObject.h"
#include "game/Generation/SpecialRoomScriptableObject.h"

namespace game {

// A zero or negative stretch would divide the countdown's colour, pressure
// and tick lengths by nothing.
void FloorLoopSettings::Validate(engine::ContentErrors& errors) const {
    if (maxTime <= 0) errors.Add(name, "maxTime", "the countdown's maxTime must be above 0");
    // Zero is accepted here, unlike for the other times: a floor that grants no extra seconds is a
    // valid setup.
    if (newFloorTime < 0) errors.Add(name, "newFloorTime", "the countdown's newFloorTime must not be negative");
    if (lowTimeThreshold <= 0) errors.Add(name, "lowTimeThreshold", "the countdown's lowTimeThreshold must be above 0");
    if (extendedPeriod <= 0) errors.Add(name, "extendedPeriod", "the countdown's extendedPeriod must be above 0");
    // The negated comparison also catches NaN, which fails every comparison and would slip through
    // a plain "<= 0" test.
    if (!(extendedMultiplier.x > 0) || !(extendedMultiplier.y > 0))
        errors.Add(name, "extendedMultiplier", "the countdown's tick lengths must be above 0");
    if (std::string unknown = gimmicksData.UnknownName(); !unknown.empty())
        errors.Add(name, "gimmicksData", "no trap template is named '" + unknown + "'");
    // An entry without a room can still be drawn by its weight, and the special floor then falls
    // back to an ordinary one.
    for (const auto& t : typeSpecialSettings)
        if (!t.specialSettings) errors.Add(name, "typeSpecialSettings", "a special floor's entry names no room");
}

QUELMIRE_REGISTER_ASSET(FloorLoopSettings)

void FloorLoopSettings::Describe(engine::FieldVisitor& v) {
    v.Field("typeTiles", typeTiles);
    v.Field("typeSettings", typeSettings);
    v.Field("caveMusic", caveMusic);
    v.Field("defaultNMin", defaultNMin);
    v.Field("defaultNMax", defaultNMax);
    v.Field("maxTime", maxTime);
    v.Field("newFloorTime", newFloorTime);
    v.Field("lowTimeThreshold", lowTimeThreshold);
    v.Field("extendedPeriod", extendedPeriod);
    v.Field("extendedMultiplier", extendedMultiplier);
    v.Field("typeSpecialSettings", typeSpecialSettings);
    v.Field("gemRoom", gemRoom);
    v.Field("finalGemRoom", finalGemRoom);
    v.Field("tutorialRoom", tutorialRoom);
    v.Field("oreRoom", oreRoom);
    v.Field("gimmicksData", gimmicksData);
}


}  // namespace game
