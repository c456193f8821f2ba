#pragma once
// Navigation settings of one moving AI state (wander, patrol, chase), copied
// into the agent when the state is entered.
#include "engine/assets/FieldVisitor.h"

namespace game {

struct EnemyMovementAttributes {
    float speed = 3.5f;
    float angularSpeed = 120;
    float acceleration = 8;
    float stopDistance = 0.75f;
    bool autoBrake = true;
    int avoidanceQuality = 4;
    int priority = 50;

    void Describe(engine::FieldVisitor& v) {
        v.Field("speed", speed);
        v.Field("angularSpeed", angularSpeed);
        v.Field("acceleration", acceleration);
        v.Field("stopDistance", stopDistance);
        v.Field("autoBrake", autoBrake);
        v.Field("avoidanceQuality", avoidanceQuality);
        v.Field("priority", priority);
    }
};

}  // namespace game
