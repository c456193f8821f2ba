/*
 * Destroys floor-bound objects and shifts a trap's trigger box to suit the way the trap is turned.
 */
#include "game/Tiles/TileTemporary.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/Managers/LevelManager.h"

namespace game {

void TileTemporary::Remove() {
    if (gameObject() && !gameObject()->IsDestroyPending()) engine::Destroy(gameObject());
}

void TileTemporary::ApplyColliderRule(engine::BoxCollider* box, engine::Vector3 f, float colliderUpOffset,
                                      bool facingCaseOnly) {
    if (!box) return;
    const engine::Vector3 u = LevelManager::UpDirectionVector3();
    // Within about 0.00001 of up or its opposite counts as facing it. With up (0,0,-1), the same
    // forward and offset 0.5, the centre moves by (0,0,0.5). The shift adds to the current centre,
    // so a second call moves it again.
    if ((f - u).sqrMagnitude() < 1e-10f || (f + u).sqrMagnitude() < 1e-10f) {
        box->center = box->center + u * (colliderUpOffset * f.z);
        return;
    }
    if (!facingCaseOnly) box->center.x -= u.z * colliderUpOffset * f.x;
}

}  // namespace game
