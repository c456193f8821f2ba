#pragma once
// What the dart plate and the gas bush share: only the player's collider sets
// a trap off, and the player's leaving starts one cool-down of game time,
// bound to the trap. A leave while it runs starts no other, so the trap
// re-arms once however often the player left meanwhile.
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {
class Collider;
class Object;
}  // namespace engine

namespace game {

class TrapCooldown {
public:
    static bool IsPlayer(const engine::Collider* other);
    // Starts `cooldown` unless it runs: `rearm` is called `seconds` later,
    // never once `trap` is destroyed. False: it ran already.
    static bool Start(engine::Tween& cooldown, float seconds, const engine::Object* trap, std::function<void()> rearm);
};

}  // namespace game
