#pragma once
// Defeat a number of one kind of creature.
#include "game/Quests/QuestSO.h"

namespace game {

class EnemyAttributesScriptableObject;

class EnemyQuest : public QuestSO {
    QUELMIRE_ASSET(EnemyQuest)
public:
    EnemyAttributesScriptableObject* EnemyType() const;
    void OnBegin() override;
    void OnEnd() override;
    bool CheckQuestValid(IQuestable* checkType) const override;
    std::string GetIcon() const override;
    std::string GetDesc() const override;
};

}  // namespace game
