/*
 * Turns the object toward the anchor by a share of the remaining angle each frame, so it slows as
 * it gets near.
 */
#include "game/Misc/SmoothAnchorRotation.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace game {

void SmoothAnchorRotation::Update() {
    if (!anchor) return;
    // At deltaTime 0.02 and speed 5 the share is 0.1, a tenth of what remains.
    transform()->SetRotation(engine::Quaternion::Slerp(transform()->rotation(), anchor->rotation(), engine::Time::deltaTime * rotationSpeed));
}

}  // namespace game
