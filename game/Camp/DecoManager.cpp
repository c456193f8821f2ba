/*
 * Turns the DecoSetter pieces found under this object about the vertical axis, or sets them back
 * to the identity rotation.
 */
#include "game/Camp/DecoManager.h"

#include "engine/scene/GameObject.h"
#include "game/Camp/DecoSetter.h"

namespace game {

void DecoManager::FaceCenter() {
    for (DecoSetter* d : gameObject()->GetComponentsInChildren<DecoSetter>()) {
        if (d->controlRotation) continue;
        engine::Vector3 p = d->transform()->position();
        // Height is left out so a piece stays upright: with center at the origin, one at (3, 1, 0)
        // gets forward (3, 0, 0).
        engine::Vector3 forward{p.x - center.x, 0, p.z - center.z};
        // A piece right on the centre has no direction, so it keeps its rotation.
        if (forward.sqrMagnitude() > 0) d->transform()->SetRotation(engine::Quaternion::LookRotation(forward));
    }
}

void DecoManager::FaceReset() {
    for (DecoSetter* d : gameObject()->GetComponentsInChildren<DecoSetter>()) d->transform()->SetRotation(engine::Quaternion::identity());
}

}  // namespace game
