/*
 * Recognises the player by collider layer and runs a trap's rearm call after a delay.
 */
#include "game/Gimmicks/TrapCooldown.h"

#include <utility>

#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"

namespace game {

bool TrapCooldown::IsPlayer(const engine::Collider* other) { return other && other->layer() == engine::Layers::Player; }

bool TrapCooldown::Start(engine::Tween& cooldown, float seconds, const engine::Object* trap, std::function<void()> rearm) {
    // A running cooldown is kept, not restarted, and the new rearm call is dropped; false tells
    // the caller so.
    if (cooldown.IsActive()) return false;
    cooldown = engine::Tweens::DelayedCall(seconds, std::move(rearm)).SetLink(trap);
    return true;
}

}  // namespace game
