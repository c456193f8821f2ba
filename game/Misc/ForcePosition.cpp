/*
 * Overwrites the locked world axes in LateUpdate, after ordinary updates have moved the object;
 * unlocked axes keep their position.
 */
#include "game/Misc/ForcePosition.h"

#include "engine/scene/GameObject.h"

namespace game {

void ForcePosition::LateUpdate() {
    engine::Vector3 p = transform()->position();
    if (lockX) p.x = x;
    if (lockY) p.y = y;
    if (lockZ) p.z = z;
    transform()->SetPosition(p);
}

}  // namespace game
