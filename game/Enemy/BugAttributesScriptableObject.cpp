/*
 * Hands each tuning value of a bug type to a field visitor under the member's own name, and
 * registers the class as an asset type.
 */
#include "game/Enemy/BugAttributesScriptableObject.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/render/AnimatorControllerAsset.h"

namespace game {

// The visitor learns only of the fields passed here, so a member added to the class needs its own
// line too.
void BugAttributesScriptableObject::Describe(engine::FieldVisitor& v) {
    v.Field("bugType", bugType);
    v.Field("glowChance", glowChance);
    v.Field("animatorController", animatorController);
    v.Field("waitDuration", waitDuration);
    v.Field("movingSpeed", movingSpeed);
    v.Field("animationSpeed", animationSpeed);
    v.Field("moveOffset", moveOffset);
    v.Field("offsetClamp", offsetClamp);
    v.Field("flyingOffset", flyingOffset);
    v.Field("scareRange", scareRange);
    v.Field("scareSpeed", scareSpeed);
    v.Field("scareTarget", scareTarget);
    v.Field("scareWait", scareWait);
    v.Field("scareFadeRange", scareFadeRange);
    v.Field("scareFadeTime", scareFadeTime);
    v.Field("scareReturnSpeed", scareReturnSpeed);
    v.Field("sideRotationOffset", sideRotationOffset);
    v.Field("sidePositionOffset", sidePositionOffset);
}

QUELMIRE_REGISTER_ASSET(BugAttributesScriptableObject)

}  // namespace game
