/*
 * Adds each frame's delta to life and destroys the object on the first update where the sum
 * reaches killTime, so 0 ends it at once.
 */
#include "game/Misc/AutoDestroy.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

void AutoDestroy::Update() {
    life += engine::Time::deltaTime;
    if (life >= killTime) engine::World::Get().Destroy(gameObject());
}

}  // namespace game
