/*
 * Walks between two local points, flipping the x scale and the goal within 0.1 of each. The empty
 * delayed call is just a timer that holds Update back.
 */
#include "game/Camp/BugMovement.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace game {

void BugMovement::Start() {
    origin = transform()->localPosition;
    destination = origin + offset;
    // The first goal is where the bug already stands, so the first Update turns it and starts the
    // rest.
    to = false;
}

void BugMovement::Update() {
    if (delayTween.IsActive()) return;
    engine::Transform* t = transform();
    engine::Vector3 goal = to ? destination : origin;
    t->localPosition = engine::Vector3::MoveTowards(t->localPosition, goal, speed * engine::Time::deltaTime);
    if (engine::Vector3::Distance(t->localPosition, goal) < 0.1f) {
        to = !to;
        engine::Vector3 scale = t->localScale;
        scale.x = -scale.x;
        t->localScale = scale;
        delayTween = engine::Tweens::DelayedCall(delay, [] {}).SetLink(this);
    }
}

}  // namespace game
