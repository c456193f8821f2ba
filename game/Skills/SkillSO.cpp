/*
 * Holds a skill's fixed data and works out its state on demand: unlocked comes from the live
 * SkillsDatabase by id, points from a shared IntVariable and the texts from the skills table.
 * Nothing is cached here, so an answer changes as soon as that state does.
 */
#include "game/Skills/SkillSO.h"

#include "engine/assets/AssetRegistry.h"
#include "game/Loot/EconomyText.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/Variables/IntVariable.h"

namespace game {

// A prerequisite that names no skill counts as locked, so the skill that lists it cannot pass
// PrerequisitesMet.
bool SkillSO::SkillPrerequisite::IsUnlocked() const {
    return skill && SkillsDatabase::IsSkillUnlocked(skill->skillId);
}

void SkillSO::SkillPrerequisite::Describe(engine::FieldVisitor& v) {
    v.Field("skill", skill);
    v.Field("direction", direction);
}

std::string SkillSO::SkillName() const { return EconomyText::Get(EconomyText::SkillsTable, skillName); }
std::string SkillSO::Description() const { return EconomyText::Get(EconomyText::SkillsTable, description); }

bool SkillSO::IsUnlocked() const { return SkillsDatabase::IsSkillUnlocked(skillId); }

// True for an empty list, so a skill without prerequisites is held back by its cost alone.
bool SkillSO::PrerequisitesMet() const {
    for (auto& p : prerequisites)
        if (!p.IsUnlocked()) return false;
    return true;
}

// Exact points are enough: cost 3 with 3 points passes. Without a variable nothing is affordable,
// even at cost 0.
bool SkillSO::CanAffordUnlock() const { return playerSkillPoints && playerSkillPoints->Value() >= cost; }

bool SkillSO::CanBeUnlocked() const { return PrerequisitesMet() && CanAffordUnlock(); }

// Checks neither prerequisites nor cost and drops the database's result; ask CanBeUnlocked first
// where those rules matter.
void SkillSO::UnlockSkill() const { SkillsDatabase::UnlockSkill(skillId); }

void SkillSO::Describe(engine::FieldVisitor& v) {
    v.Field("skillId", skillId);
    v.Field("skillName", skillName);
    v.Field("description", description);
    v.Field("icon", icon);
    v.Field("cost", cost, engine::FieldRange::AtLeast(0));
    v.Field("playerSkillPoints", playerSkillPoints);
    v.Field("prerequisites", prerequisites);
}

void SkillSO::Validate(engine::ContentErrors& errors) const {
    if (skillId.empty()) errors.Add(name, "skillId", "skill '" + name + "' has no id");
    for (size_t i = 0; i < prerequisites.size(); ++i)
        if (!prerequisites[i].skill)
            errors.Add(name, "prerequisites[" + std::to_string(i) + "]", "skill '" + name + "' names no prerequisite skill");
}

QUELMIRE_REGISTER_ASSET(SkillSO)

}  // namespace game
