/*
 * Runs the tutorial as a series of dialogues whose progress is kept in the story flags. The entry
 * points read those flags to see whether their stage is due and call Say, usually with the Finish
 * method that should run when the dialogue ends. The Finish methods set the stage's flag, and some
 * also raise events or pay out coins. Because a flag is written at the end of its dialogue and not
 * at the start, a stage that was cut short is offered again.
 */
#include "game/Dialogue/StartTutorial.h"

#include <memory>

#include "engine/ui/EventSystem.h"
#include "game/Dialogue/DialogueSO.h"
#include "game/Events/DialogueEventData.h"
#include "game/Events/DialogueGameEvent.h"
#include "game/Events/GameEvent.h"
#include "game/Interfaces/IAchievementTrigger.h"
#include "game/Loot/Coin.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Loot/ShopTypes.h"
#include "game/Saving/GameData.h"
#include "game/Unlockables/UnlockableSO.h"
#include "game/Variables/BoolVariable.h"

namespace game {

namespace {
void RaiseIf(GameEvent* e) {
    if (e) e->Raise();
}
void Set(BoolVariable* flag) {
    if (flag) flag->SetValue(true);
}
}  // namespace

StoryStates* StartTutorial::Story() const { return gameData ? &gameData->storyStates : nullptr; }

bool StartTutorial::Flag(const BoolVariable* flag) const { return flag && flag->value; }

void StartTutorial::Start() { Invoke("TriggerTutorial", kStartDelay, [this] { TriggerTutorial(); }); }

void StartTutorial::OnEnable() {
    if (playerInventory) inventoryUpdated = playerInventory->OnUpdateInventory.Subscribe([this] { OnBoughtItems(); });
}

void StartTutorial::OnDisable() { inventoryUpdated.Reset(); }

// The callback holds a handle and not a bare this, so a dialogue that outlives the component skips
// the method. With a null `then` the callback stays empty, which DialogueDisplayer checks for
// before calling.
void StartTutorial::Say(DialogueSO* dialogue, void (StartTutorial::*then)()) {
    if (!triggerDialogue) return;
    engine::Handle<StartTutorial> self(this);
    std::function<void()> callback;
    if (then) callback = [self, then] {
        if (self) (self.Get()->*then)();
    };
    triggerDialogue->Raise(std::make_shared<DialogueEventData>(dialogue, std::move(callback)));
}

int StartTutorial::TutorialCoins() const {
    if (!startingKey) return 0;
    const UnlockCost& cost = startingKey->GetUnlockCost(false);
    int coins = cost.coinCost;
    // A coin cost of 50 and one input of 3 items with a buy price of 5 give 50 + 5 * 3 = 65.
    // Inputs without an item add nothing.
    for (const UnlockInput& input : cost.unlockInputs)
        if (input.item) coins += input.item->GetShopValue(ShopTypes::Buy) * input.cost;
    return coins;
}

void StartTutorial::TriggerTutorial() {
    StoryStates* s = Story();
    if (!s || Flag(s->hasSeenTutorial)) return;
    Say(introDialogue, &StartTutorial::FinishIntro);
    // This and the key removal happen again on each start until hasSeenTutorial is set.
    if (gameData && gameData->unlockedCaves[0]) gameData->unlockedCaves[0]->SetValue(false);
    // Only a key actually held is taken back.
    if (playerInventory && startingKey && startingKey->itemReward &&
        playerInventory->CountOf(startingKey->itemReward->itemId) > 0)
        playerInventory->RemoveFromDictionary(startingKey->itemReward->itemId, 1);
    RaiseIf(onStartIntro);
}

void StartTutorial::FinishIntro() {
    StoryStates* s = Story();
    // Once set, this flag stops TriggerTutorial from leading here again, which keeps the coins
    // from being paid twice.
    if (s) Set(s->hasSeenTutorial);
    if (startingKey && startingKey->coinObject) startingKey->coinObject->AdjustCount(TutorialCoins(), true);
    RaiseIf(manualRefreshShop);
}

void StartTutorial::OpenBlacksmith() {
    StoryStates* s = Story();
    if (!s) return;
    if (!Flag(s->hasSeenBlacksmith)) {
        Say(blacksmithDialogue1, &StartTutorial::FinishBlacksmith1);
        RaiseIf(onStartBlacksmith);
    } else if (!Flag(s->hasFinishedBlacksmith)) {
        // Neither of these two lines has a follow-up method, so no flag changes and the player
        // hears one of them on each visit until the key is crafted.
        bool ready = startingKey && startingKey->IsAffordable(false);
        Say(ready ? blacksmithDialogue2 : blacksmithDialogue1Reminder, nullptr);
    }
}

void StartTutorial::FinishBlacksmith1() {
    if (StoryStates* s = Story()) Set(s->hasSeenBlacksmith);
}

void StartTutorial::OpenShop() {
    StoryStates* s = Story();
    if (!s || Flag(s->hasSeenShopkeeper)) return;
    Say(shopkeeperDialogue, &StartTutorial::FinishShop);
    RaiseIf(onStartShop);
}

void StartTutorial::FinishShop() {
    if (StoryStates* s = Story()) Set(s->hasSeenShopkeeper);
}

// Runs on every inventory update, so onFinishShop can be raised repeatedly while the key is
// affordable and hasFinishedShopkeeper is unset.
void StartTutorial::OnBoughtItems() {
    StoryStates* s = Story();
    if (!s || Flag(s->hasFinishedShopkeeper)) return;
    if (startingKey && startingKey->IsAffordable(false)) RaiseIf(onFinishShop);
}

void StartTutorial::OnCraftedKey() {
    StoryStates* s = Story();
    if (!s || Flag(s->hasFinishedBlacksmith)) return;
    Say(blacksmithDialogue3, &StartTutorial::FinishBlacksmith2);
}

void StartTutorial::FinishBlacksmith2() {
    if (StoryStates* s = Story()) Set(s->hasFinishedBlacksmith);
    RaiseIf(onFinishBlacksmith);
}

void StartTutorial::TriggerFinal() {
    StoryStates* s = Story();
    // The final word needs the blacksmith stage finished, and is not repeated once
    // hasFinishedIntro is set.
    if (!s || !Flag(s->hasFinishedBlacksmith) || Flag(s->hasFinishedIntro)) return;
    Say(finalDialogue, &StartTutorial::FinishTutorial);
}

void StartTutorial::FinishTutorial() {
    if (StoryStates* s = Story()) Set(s->hasFinishedIntro);
    RaiseIf(onFinishIntro);
    RaiseIf(manualRefreshShop);
    if (finishTutorialAchievement) finishTutorialAchievement->Trigger();
    engine::Handle<engine::GameObject> sign = playSign;
    // DialogueDisplayer gives input and the old selection back 0.3 seconds after a dialogue ends,
    // so a sign selected at once could lose the selection again. The handle is copied and tested
    // because the sign may be gone by then.
    Invoke("SelectPlaySign", 0.3f, [sign] {
        if (auto* es = engine::EventSystem::current(); es && sign) es->SetSelectedGameObject(sign.Get());
    });
}

}  // namespace game
