#pragma once
// Marker for anything a quest can count: items, abilities, tiles, creatures.
#include "game/Interfaces/InterfaceRef.h"

namespace game {

class IQuestable {
public:
    static constexpr const char* kRoleName = "something a quest can count";
    virtual ~IQuestable() = default;
};

}  // namespace game

template <>
struct engine::FieldTraits<game::IQuestable*> : game::InterfaceRefTraits<game::IQuestable> {};
