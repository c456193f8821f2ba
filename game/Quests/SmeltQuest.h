#pragma once
// Smelt a number of one item at the forge (items credited at camp start
// count too).
#include "game/Quests/QuestSO.h"

namespace game {

class ItemScriptableObject;

class SmeltQuest : public QuestSO {
    QUELMIRE_ASSET(SmeltQuest)
public:
    ItemScriptableObject* ItemType() const;
    void OnBegin() override;
    void OnEnd() override;
    bool CheckQuestValid(IQuestable* checkType) const override;
    std::string GetIcon() const override;
    std::string GetDesc() const override;
};

}  // namespace game
