/*
 * Copies a target's position and rotation onto its own transform every frame, each behind its own
 * switch, and does nothing without a target.
 */
#include "game/Misc/AnchorTransform.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace game {

void AnchorTransform::Start() {
    // Snaps to the target once so that smoothing doesn't begin with a visible swing.
    if (slerpRotation && target) transform()->SetRotation(target->rotation());
}

void AnchorTransform::Update() {
    if (!target) return;
    engine::Transform* t = transform();
    if (position) {
        t->SetPosition(target->position() + offset);
        // Added in the parent's space, after the world offset. It doesn't build up over frames
        // because the line above starts again from the target.
        t->localPosition = t->localPosition + localOffset;
    }
    // Smoothing covers a fraction of the remaining angle: speed 5 at a 0.02 s frame turns 10% of
    // it, so the motion slows as it closes in.
    if (rotation)
        t->SetRotation(slerpRotation ? engine::Quaternion::Slerp(t->rotation(), target->rotation(), engine::Time::deltaTime * rotationSpeed)
                                     : target->rotation());
}

}  // namespace game
