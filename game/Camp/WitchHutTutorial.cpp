/*
 * Drives the hut's introduction from one saved flag. While the flag is false, the start raises a
 * hint if the needed item is held, and a later trigger raises the dialogue. The flag is set only
 * by the callback handed to that dialogue, so until it runs the introduction can be offered again.
 */
#include "game/Camp/WitchHutTutorial.h"

#include <memory>

#include "game/Events/DialogueEventData.h"
#include "game/Events/DialogueGameEvent.h"
#include "game/Events/GameEvent.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Saving/GameData.h"
#include "game/Saving/StoryStates.h"
#include "game/Variables/BoolVariable.h"

namespace game {

StoryStates* WitchHutTutorial::Story() const { return gameData ? &gameData->storyStates : nullptr; }

bool WitchHutTutorial::SeenIntro() const {
    StoryStates* s = Story();
    // Without the flag there is nothing to introduce.
    return !s || !s->hasSeenWitchIntro || s->hasSeenWitchIntro->value;
}

void WitchHutTutorial::Start() {
    if (SeenIntro() || !playerInventory || !neededItem) return;
    // Only the presence of the item's key counts; the stored entry is not read.
    if (playerInventory->InventoryDictionary.find(neededItem->itemId) == playerInventory->InventoryDictionary.end()) return;
    if (onCanStartWitchHut) onCanStartWitchHut->Raise();
}

void WitchHutTutorial::TriggerTutorial() {
    if (SeenIntro()) return;
    if (triggerDialogue && introDialogue) {
        // The callback may run after this object is gone, so it checks a handle instead of
        // capturing the raw pointer.
        engine::Handle<WitchHutTutorial> self(this);
        triggerDialogue->Raise(std::make_shared<DialogueEventData>(introDialogue, [self] {
            if (self) self->FinishIntro();
        }));
    }
    if (onStartWitchHut) onStartWitchHut->Raise();
}

void WitchHutTutorial::FinishIntro() {
    if (StoryStates* s = Story(); s && s->hasSeenWitchIntro) s->hasSeenWitchIntro->SetValue(true);
}

}  // namespace game
