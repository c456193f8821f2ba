/*
 * Counts uses of one ability by listening to the static use event while the quest runs.
 */
#include "game/Quests/AbilityQuest.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/text/Localization.h"
#include "game/Unlockables/AbilitySO.h"

namespace game {

AbilitySO* AbilityQuest::AbilityType() const { return TypeAs<AbilitySO>(); }

void AbilityQuest::OnBegin() {
    // Dropping the earlier subscription first keeps a repeated begin from counting one use twice.
    counting.Clear();
    counting += AbilitySO::OnUseAbilityStatic.Subscribe([this](AbilitySO* used) {
        // The target is read again at each event, and a quest without a target counts nothing.
        if (used && used == AbilityType()) IncreaseProgress(1);
    });
}

void AbilityQuest::OnEnd() { counting.Clear(); }

bool AbilityQuest::CheckQuestValid(IQuestable*) const { return true; }

std::string AbilityQuest::GetIcon() const {
    AbilitySO* a = AbilityType();
    return a ? a->GetCroppedIcon() : std::string();
}

std::string AbilityQuest::GetDesc() const {
    AbilitySO* a = AbilityType();
    // The text receives the ability name first and the target count second.
    return engine::Localization::Format(QuestDesc(), {a ? a->AbilityName() : std::string(), std::to_string(Target())});
}

QUELMIRE_REGISTER_ASSET(AbilityQuest)

}  // namespace game
