/*
 * Counts the unlocked skills in a database and reports them as a share of its size. CheckProgress
 * runs in OnInit, on a skill purchase and on Evaluate, and stores the share that GetProgress later
 * reads.
 */
#include "game/Achievements/SkillAchievementTrigger.h"

#include "engine/assets/AssetRegistry.h"
#include "game/Skills/SkillSO.h"
#include "game/Skills/SkillUnlockPanel.h"
#include "game/Skills/SkillsDatabase.h"

namespace game {

void SkillAchievementTrigger::OnInit() {
    subscription = SkillUnlockPanel::OnSkillBoughtStatic.Subscribe([this] { CheckProgress(); });
    // Picks up skills unlocked before the subscription existed.
    CheckProgress();
}

void SkillAchievementTrigger::CheckProgress() {
    currentSkillCount = 0;
    int total = skillsDatabase ? static_cast<int>(skillsDatabase->skills.size()) : 0;
    if (skillsDatabase)
        for (SkillSO* s : skillsDatabase->skills)
            if (s && s->IsUnlocked()) ++currentSkillCount;
    share = Ratio(currentSkillCount, total);
    // The last argument is false for a missing or empty database, which marks the share as having
    // nothing behind it.
    ReportShare(share, target, total > 0);
}

void SkillAchievementTrigger::Describe(engine::FieldVisitor& v) {
    AchievementTrigger::Describe(v);
    v.Field("skillsDatabase", skillsDatabase);
    v.Field("target", target);
}

QUELMIRE_REGISTER_ASSET(SkillAchievementTrigger)

}  // namespace game
