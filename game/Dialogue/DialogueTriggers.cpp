/*
 * Picks story dialogues from the player's progress and purchases and raises them on the dialogue
 * channel. Start schedules one delayed check that raises at most one dialogue, while the purchase
 * and camp handlers ask for theirs directly. Both paths end in TriggerDialogue, which drops a
 * viewed dialogue and attaches the callback that marks it viewed. The mark is set only when that
 * callback runs, so a dialogue that was raised but never ended can be raised again.
 */
#include "game/Dialogue/DialogueTriggers.h"

#include <memory>

#include "engine/routine/Routine.h"
#include "game/Dialogue/DialogueSO.h"
#include "game/Events/DialogueEventData.h"
#include "game/Events/DialogueGameEvent.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Saving/GameData.h"
#include "game/Skills/SkillSO.h"
#include "game/UI/UpgradeAnimation.h"
#include "game/Unlockables/PotionSO.h"
#include "game/Unlockables/StatSO.h"
#include "game/Unlockables/UnlockableSO.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"

namespace game {

namespace {
// Null counts as not showable, so an unassigned dialogue is skipped just like a viewed one.
bool Unviewed(const DialogueSO* d) { return d && !d->hasViewed; }
}  // namespace

void DialogueTriggers::Start() { Invoke("CheckTriggers", kStartDelay, [this] { CheckTriggers(); }); }

void DialogueTriggers::OnEnable() {
    upgradePurchased = UpgradeAnimation::OnUpgradePurchasedParam.Subscribe([this](UnlockableSO* u) { OnUnlockBought(u); });
}

void DialogueTriggers::OnDisable() { upgradePurchased.Reset(); }

void DialogueTriggers::FinishDialogue(DialogueSO* dialogue) {
    if (dialogue) dialogue->hasViewed = true;
}

void DialogueTriggers::TriggerDialogue(DialogueSO* dialogue) {
    if (!Unviewed(dialogue) || !triggerDialogue) return;
    // The callback captures the asset alone and calls a static method, so it still works if this
    // component is gone by the time the dialogue ends.
    triggerDialogue->Raise(std::make_shared<DialogueEventData>(dialogue, [dialogue] { FinishDialogue(dialogue); }));
}

void DialogueTriggers::CheckTriggers() { StartRoutine(CheckTriggersRoutine()); }

engine::Routine DialogueTriggers::CheckTriggersRoutine() {
    while (DisableTriggers) co_await engine::NextFrame{};
    // Chosen after the wait, so the choice reflects the progress at the moment triggers are
    // allowed again.
    if (DialogueSO* d = ChooseStartDialogue()) TriggerDialogue(d);
}

// The order of the tests is the priority. With 12 deaths and both death dialogues unviewed, the
// first-death one wins and the ten-deaths one is left for a later check. The ending and floor
// tests come before the death test, so they also apply to a player who never died.
DialogueSO* DialogueTriggers::ChooseStartDialogue() const {
    const StoryStates* story = gameData ? &gameData->storyStates : nullptr;
    if (story && story->hasWatchedEnding && story->hasWatchedEnding->value && Unviewed(finalDialogue)) return finalDialogue;
    int furthest = 0;
    if (gameData) {
        auto it = gameData->furthestFloors.find(LevelManager::CaveVariants::Default);
        if (it != gameData->furthestFloors.end()) furthest = it->second;
    }
    if (furthest >= 20 && Unviewed(twentyFloorsDialogue)) return twentyFloorsDialogue;
    int deaths = deathCount ? deathCount->Value() : 0;
    if (deaths <= 0) return nullptr;
    if (Unviewed(firstDeathDialogue)) return firstDeathDialogue;
    if (deaths >= 10 && Unviewed(tenDeathsDialogue)) return tenDeathsDialogue;
    return nullptr;
}

void DialogueTriggers::OnUnlockBought(UnlockableSO* unlockable) {
    if (!unlockable) return;
    if (unlockable->isItemReward()) {
        const ItemScriptableObject* item = unlockable->itemReward;
        const std::pair<ItemScriptableObject*, DialogueSO*> keys[] = {
            {dungeonKey, dungeonKeyDialogue}, {jungleKey, jungleKeyDialogue}, {iceKey, iceKeyDialogue},
            {lavaKey, lavaKeyDialogue},       {voidKey, voidKeyDialogue}};
        for (auto& [key, dialogue] : keys)
            if (key && key == item) TriggerDialogue(dialogue);
        return;
    }
    // The Unviewed test matters here: the stats stay complete, so without it a viewed blacksmith
    // dialogue would keep taking this branch and the witch one below would never be reached.
    if (AllStatsBought(blacksmithStats) && Unviewed(blacksmithCompleteDialogue)) TriggerDialogue(blacksmithCompleteDialogue);
    else if (AllStatsBought(witchStats) && AllSkillsBought(witchSkills)) TriggerDialogue(witchCompleteDialogue);
}

void DialogueTriggers::OnPotionBought(PotionSO* potion) {
    if (potion && potion->Tier() == 3) TriggerDialogue(tier3PotionDialogue);
}

void DialogueTriggers::OnSkillBought(SkillSO*) {
    if (Unviewed(firstSkillDialogue)) TriggerDialogue(firstSkillDialogue);
    else if (AllStatsBought(witchStats) && AllSkillsBought(witchSkills)) TriggerDialogue(witchCompleteDialogue);
}

void DialogueTriggers::OnUseShop() {
    if (totalUsedShop && totalUsedShop->Value() > 9) TriggerDialogue(tenShopDialogue);
}

void DialogueTriggers::OnCompleteQuest() { TriggerDialogue(completeQuestDialogue); }

// Compares sums over the whole list. A stat with 4 values adds 3 to top, its last index. Null
// entries are skipped, and an empty list gives 0 >= 0, which counts as all bought.
bool DialogueTriggers::AllStatsBought(const std::vector<StatSO*>& stats) {
    int have = 0, top = 0;
    for (const StatSO* s : stats)
        if (s) {
            have += s->StatIndex();
            top += s->StatValueCount() - 1;
        }
    return have >= top;
}

bool DialogueTriggers::AllSkillsBought(const std::vector<SkillSO*>& skills) {
    for (const SkillSO* s : skills)
        if (s && !s->IsUnlocked()) return false;
    return true;
}

}  // namespace game
