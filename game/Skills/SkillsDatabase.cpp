/*
 * Keeps the unlocked flag of each skill id and derives the points from them. The static calls work
 * on Instance and answer false while there is none; UnlockSkill only flips a flag, so
 * CalculateSkillPoints has to follow before the points variable is right. CreateSkillStates makes
 * a fresh map, FillMissingStates tops up an existing one.
 */
#include "game/Skills/SkillsDatabase.h"

#include <algorithm>
#include <climits>
#include <set>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Log.h"
#include "game/Skills/SkillSO.h"
#include "game/Variables/IntVariable.h"

namespace game {

SkillsDatabase* SkillsDatabase::Instance = nullptr;

QUELMIRE_STATIC_RESET(SkillsDatabase) { SkillsDatabase::Instance = nullptr; }

// Looks up with find, so asking about an unknown id adds no entry to the saved states.
bool SkillsDatabase::IsSkillUnlocked(const std::string& skillId) {
    if (!Instance) return false;
    auto it = Instance->skillStates.find(skillId);
    return it != Instance->skillStates.end() && it->second;
}

bool SkillsDatabase::UnlockSkill(const std::string& skillId) {
    if (!Instance) return false;
    auto it = Instance->skillStates.find(skillId);
    if (it == Instance->skillStates.end() || it->second) return false;
    it->second = true;
    return true;
}

SkillsDatabase::SkillStates SkillsDatabase::CreateSkillStates() const {
    SkillStates states;
    for (auto* s : skills)
        if (s) states.emplace(s->skillId, false);
    return states;
}

// Adds ids that the map lacks as locked and leaves existing flags alone, so a longer skill list
// does not cost a player any unlocks.
void SkillsDatabase::FillMissingStates() {
    for (auto* s : skills)
        if (s && skillStates.find(s->skillId) == skillStates.end()) skillStates.emplace(s->skillId, false);
}

// Five claimed achievements with unlocked skills costing 1 and 3 leave 5 - 1 - 3 = 1. An unlocked
// id that is no longer in skills costs nothing, and the break charges a duplicated id once.
void SkillsDatabase::SetSkillPoints(int claimedAchievements) {
    long long sum = claimedAchievements;
    for (auto& [id, unlocked] : skillStates) {
        if (!unlocked) continue;
        for (SkillSO* s : skills)
            if (s && s->skillId == id) {
                sum -= s->cost;
                break;
            }
    }
    if (!skillPoints) {
        engine::Log::Error("Skills database '" + name + "' has no skill-points variable");
        return;
    }
    // Summed in 64 bits and clamped here, so extreme costs cannot wrap the int.
    skillPoints->SetValue(static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX)));
}

void SkillsDatabase::Describe(engine::FieldVisitor& v) {
    v.Field("skills", skills);
    v.Field("skillPoints", skillPoints);
}

void SkillsDatabase::Validate(engine::ContentErrors& errors) const {
    std::set<std::string> ids;
    for (size_t i = 0; i < skills.size(); ++i) {
        SkillSO* s = skills[i];
        std::string where = "skills[" + std::to_string(i) + "]";
        if (!s) {
            errors.Add(name, where, "skills database '" + name + "' lists no skill here");
            continue;
        }
        if (!ids.insert(s->skillId).second)
            errors.Add(name, where, "skills database '" + name + "' lists skill id '" + s->skillId + "' twice");
        // CanAffordUnlock reads the skill's own variable, which must be this one or purchases
        // would be judged by a number SetSkillPoints does not write.
        if (s->playerSkillPoints != skillPoints)
            errors.Add(name, where,
                       "skill '" + s->name + "' reads its points from another variable than skills database '" + name + "'");
    }
    if (!skillPoints) errors.Add(name, "skillPoints", "skills database '" + name + "' names no skill-points variable");
}

void SkillsDatabase::OnUnload() {
    if (Instance == this) Instance = nullptr;
}

QUELMIRE_REGISTER_ASSET(SkillsDatabase)

}  // namespace game
