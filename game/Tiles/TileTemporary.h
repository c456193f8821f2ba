#pragma once
// An object that lives on a cell for one floor (the base of the traps).
#include "engine/core/Vector.h"
#include "game/Tiles/TileGeneric.h"

namespace engine {
class BoxCollider;
}

namespace game {

class TileTemporary : public TileGeneric {
public:
    virtual void Init() {}
    // Destroys the object.
    void Remove();

    // Moves a trap's trigger box to where the turned trap stands: along the
    // floor's up direction when the trap faces it (or its opposite),
    // otherwise sideways (unless `facingCaseOnly`).
    static void ApplyColliderRule(engine::BoxCollider* box, engine::Vector3 forward, float colliderUpOffset,
                                  bool facingCaseOnly = false);
};

}  // namespace game
