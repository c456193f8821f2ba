#pragma once
// The first visit's tutorial: the intro, the blacksmith, the shop and the
// final word, leading the player to forge the first cave's key. Its stage
// lives only in the story flags, so every visit resumes where they stand.
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace game {

class DialogueGameEvent;
class DialogueSO;
class GameData;
class GameEvent;
class IAchievementTrigger;
class Inventory;
class UnlockableSO;
struct StoryStates;

class StartTutorial : public engine::Behaviour {
public:
    DialogueGameEvent* triggerDialogue = nullptr;
    DialogueSO* introDialogue = nullptr;
    DialogueSO* blacksmithDialogue1 = nullptr;
    DialogueSO* blacksmithDialogue1Reminder = nullptr;
    DialogueSO* blacksmithDialogue2 = nullptr;
    DialogueSO* blacksmithDialogue3 = nullptr;
    DialogueSO* shopkeeperDialogue = nullptr;
    DialogueSO* finalDialogue = nullptr;
    GameData* gameData = nullptr;
    Inventory* playerInventory = nullptr;
    UnlockableSO* startingKey = nullptr;
    GameEvent* manualRefreshShop = nullptr;
    GameEvent* onStartIntro = nullptr;
    GameEvent* onStartBlacksmith = nullptr;
    GameEvent* onFinishBlacksmith = nullptr;
    GameEvent* onStartShop = nullptr;
    GameEvent* onFinishShop = nullptr;
    GameEvent* onFinishIntro = nullptr;
    IAchievementTrigger* finishTutorialAchievement = nullptr;
    engine::Handle<engine::GameObject> playSign;

    static constexpr float kStartDelay = 0.25f;

    StoryStates* Story() const;
    // The coins a new player gets: the key's coin cost plus its inputs at
    // buy prices.
    int TutorialCoins() const;

    void TriggerTutorial();
    void FinishIntro();
    void OpenBlacksmith();
    void OnBoughtItems();
    void OnCraftedKey();
    void FinishBlacksmith1();
    void FinishBlacksmith2();
    void OpenShop();
    void FinishShop();
    void TriggerFinal();
    void FinishTutorial();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Say(DialogueSO* dialogue, void (StartTutorial::*then)());
    bool Flag(const class BoolVariable* flag) const;
    engine::Subscription inventoryUpdated;
};

}  // namespace game
