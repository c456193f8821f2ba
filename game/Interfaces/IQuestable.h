#pragma once
// Marker for anything a quest can count: items, abilities, tiles, creatures.

namespace game {

class IQuestable {
public:
    virtual ~IQuestable() = default;
};

}  // namespace game
