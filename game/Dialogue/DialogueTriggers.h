#pragma once
// The camp's once-only story lines: at most one at the start of each visit,
// chosen by the player's progress, and replies to purchases and other camp
// news. A dialogue counts as viewed once it has been shown to its end.
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"

namespace game {

class DialogueGameEvent;
class DialogueSO;
class GameData;
class IntVariable;
class ItemScriptableObject;
class PotionSO;
class SkillSO;
class StatSO;
class UnlockableSO;

class DialogueTriggers : public engine::Behaviour {
public:
    DialogueGameEvent* triggerDialogue = nullptr;
    DialogueSO *firstDeathDialogue = nullptr, *tenDeathsDialogue = nullptr, *twentyFloorsDialogue = nullptr,
               *finalDialogue = nullptr;
    DialogueSO *dungeonKeyDialogue = nullptr, *jungleKeyDialogue = nullptr, *iceKeyDialogue = nullptr,
               *lavaKeyDialogue = nullptr, *voidKeyDialogue = nullptr;
    DialogueSO* blacksmithCompleteDialogue = nullptr;
    DialogueSO* tier3PotionDialogue = nullptr;
    DialogueSO* firstSkillDialogue = nullptr;
    DialogueSO* witchCompleteDialogue = nullptr;
    DialogueSO* tenShopDialogue = nullptr;
    DialogueSO* completeQuestDialogue = nullptr;
    GameData* gameData = nullptr;
    IntVariable* deathCount = nullptr;
    ItemScriptableObject *dungeonKey = nullptr, *jungleKey = nullptr, *iceKey = nullptr, *lavaKey = nullptr,
                         *voidKey = nullptr;
    IntVariable* totalUsedShop = nullptr;
    std::vector<StatSO*> blacksmithStats, witchStats;
    std::vector<SkillSO*> witchSkills;
    bool DisableTriggers = false;

    static constexpr float kStartDelay = 0.25f;

    void TriggerDialogue(DialogueSO* dialogue);
    void CheckTriggers();
    // The camp-start dialogue the flags and counters call for, or none.
    DialogueSO* ChooseStartDialogue() const;
    void OnUnlockBought(UnlockableSO* unlockable);
    void OnPotionBought(PotionSO* potion);
    void OnSkillBought(SkillSO* skill);
    void OnUseShop();
    void OnCompleteQuest();
    static bool AllStatsBought(const std::vector<StatSO*>& stats);
    static bool AllSkillsBought(const std::vector<SkillSO*>& skills);
    void ManualTrigger(DialogueSO* dialogue) { TriggerDialogue(dialogue); }
    static void FinishDialogue(DialogueSO* dialogue);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine CheckTriggersRoutine();
    engine::Subscription upgradePurchased;
};

}  // namespace game
