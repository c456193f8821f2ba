#pragma once
// What a creature's state machine is doing. Default: no routine runs (a
// knockback is under way).
#include <utility>

#include "engine/assets/FieldVisitor.h"

namespace game {

enum class EnemyStates { Default = 0, Idle = 1, Wander = 2, Patrol = 3, Chase = 4, Attack = 5 };

}  // namespace game

template <>
struct engine::EnumNames<game::EnemyStates> {
    using T = game::EnemyStates;
    static constexpr std::pair<T, const char*> values[] = {{T::Default, "Default"}, {T::Idle, "Idle"},
                                                           {T::Wander, "Wander"},   {T::Patrol, "Patrol"},
                                                           {T::Chase, "Chase"},     {T::Attack, "Attack"}};
};
