#pragma once
// Use an ability a number of times.
#include "game/Quests/QuestSO.h"

namespace game {

class AbilitySO;

class AbilityQuest : public QuestSO {
    QUELMIRE_ASSET(AbilityQuest)
public:
    AbilitySO* AbilityType() const;
    void OnBegin() override;
    void OnEnd() override;
    bool CheckQuestValid(IQuestable* checkType) const override;
    std::string GetIcon() const override;
    std::string GetDesc() const override;
};

}  // namespace game
