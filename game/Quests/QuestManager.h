#pragma once
// The quest board: keeps the cards and the pool of quest assets in step,
// hands a fresh quest to a card that asks, and clears the board when it is
// inconsistent or before the tutorial has been watched.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Selectable;
}

namespace game {

class BoolVariable;
class QuestPanel;
class QuestSO;

class QuestManager : public engine::Behaviour {
public:
    std::vector<engine::Handle<QuestPanel>> questsPanels;
    std::vector<QuestSO*> quests;
    BoolVariable* hasWatchedTutorial = nullptr;
    std::vector<engine::Handle<engine::Selectable>> selectables;

    void RefreshQuests();
    void ResetAllQuests();
    void SetupQuests();
    // The first inactive quest of the shuffled pool, given `order`; none
    // (with a warning) when every quest is in use.
    QuestSO* NewQuest(int order);
    void SetSelectable();

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void Start() override;

private:
    bool setup = false;
    bool progressChanged = false;
};

}  // namespace game
