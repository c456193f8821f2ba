/*
 * Declares a quest that needs no particular target, so its icon is its own field.
 */
#pragma once
// Complete a number of floors.
#include "game/Quests/QuestSO.h"

namespace game {

class FloorQuest : public QuestSO {
    QUELMIRE_ASSET(FloorQuest)
public:
    std::string floorIcon;
    void OnBegin() override;
    void OnEnd() override;
    // The candidate is ignored because any floor counts.
    bool CheckQuestValid(IQuestable*) const override { return true; }
    std::string GetIcon() const override { return floorIcon; }
    std::string GetDesc() const override;
    void Describe(engine::FieldVisitor& v) override;
};

}  // namespace game
