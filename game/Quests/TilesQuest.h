#pragma once
// Break a number of one kind of tile.
#include "game/Quests/QuestSO.h"

namespace game {

class TileScriptableObject;

class TilesQuest : public QuestSO {
    QUELMIRE_ASSET(TilesQuest)
public:
    TileScriptableObject* TileType() const;
    void OnBegin() override;
    void OnEnd() override;
    bool CheckQuestValid(IQuestable* checkType) const override;
    std::string GetIcon() const override;
    std::string GetDesc() const override;
};

}  // namespace game
