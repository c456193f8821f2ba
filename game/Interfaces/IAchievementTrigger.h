#pragma once
// An achievement trigger that code fires directly (a stat's final tier, a
// tile's destruction).
#include "game/Interfaces/InterfaceRef.h"

namespace game {

class IAchievementTrigger {
public:
    static constexpr const char* kRoleName = "an achievement trigger";
    virtual ~IAchievementTrigger() = default;
    virtual void Trigger() = 0;
};

}  // namespace game

template <>
struct engine::FieldTraits<game::IAchievementTrigger*> : game::InterfaceRefTraits<game::IAchievementTrigger> {};
