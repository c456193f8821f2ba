#pragma once
// The quest board: a row of quest cards, each with its refresh timer, and
// the board's manager, built under a canvas. The Camp scene and the tests
// build it the same way.
#include <vector>

namespace engine {
class Transform;
}

namespace game {

class BoolVariable;
class Coin;
class IntVariable;
class QuestManager;
class QuestSO;

class QuestBoardTemplates {
public:
    // `cards` cards; card i starts on quests[i] (its timer binds to that
    // quest's refresh time).
    static QuestManager* BuildQuestBoard(engine::Transform* canvas, const std::vector<QuestSO*>& quests, int cards,
                                         BoolVariable* hasWatchedTutorial, IntVariable* totalQuestsCompleted,
                                         Coin* coin);
};

}  // namespace game
