/*
 * Reapplies the rotation in LateUpdate, overriding turns made by ordinary updates.
 */
#include "game/Misc/ForceRotation.h"

#include "engine/scene/GameObject.h"

namespace game {

void ForceRotation::LateUpdate() { transform()->SetEulerAngles(worldRotation); }

}  // namespace game
