#pragma once
// The witch's hut's introduction, once the player holds the item that opens
// it: a hint channel at the camp's start, and the witch's first words when
// the hut is entered.
#include "engine/scene/Behaviour.h"

namespace game {

class DialogueGameEvent;
class DialogueSO;
class GameData;
class GameEvent;
class Inventory;
class ItemScriptableObject;
struct StoryStates;

class WitchHutTutorial : public engine::Behaviour {
public:
    GameData* gameData = nullptr;
    DialogueGameEvent* triggerDialogue = nullptr;
    DialogueSO* introDialogue = nullptr;
    Inventory* playerInventory = nullptr;
    ItemScriptableObject* neededItem = nullptr;
    GameEvent* onCanStartWitchHut = nullptr;
    GameEvent* onStartWitchHut = nullptr;

    StoryStates* Story() const;
    void TriggerTutorial();
    void FinishIntro();

    void Start() override;

private:
    bool SeenIntro() const;
};

}  // namespace game
