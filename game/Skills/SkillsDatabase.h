#pragma once
// Every skill of the tree, which are unlocked (saved) and the skill points,
// which are never stored: claimed achievements minus unlocked skills' costs.
#include <nlohmann/ordered_map.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"

namespace game {

class IntVariable;
class SkillSO;

class SkillsDatabase : public engine::DataAsset {
    QUELMIRE_ASSET(SkillsDatabase)
public:
    // Insertion-ordered, so the saved states keep the skills' order.
    using SkillStates = nlohmann::ordered_map<std::string, bool>;

    std::vector<SkillSO*> skills;
    // Saved.
    SkillStates skillStates;
    // Derived: written only by CalculateSkillPoints.
    IntVariable* skillPoints = nullptr;

    // The live database: none until a save is loaded.
    static SkillsDatabase* Instance;

    static bool IsSkillUnlocked(const std::string& skillId);
    static bool UnlockSkill(const std::string& skillId);

    SkillStates CreateSkillStates() const;
    void FillMissingStates();
    void MakeInstance() { Instance = this; }

    // Points = achievements both unlocked and claimed, minus the cost of every
    // unlocked skill; may be negative. Takes the achievement database (its
    // achievementStates map of records with `unlocked` and `claimed`).
    // A null database counts no achievements.
    template <class AchievementDatabase>
    void CalculateSkillPoints(const AchievementDatabase& achievementDatabase) {
        if constexpr (std::is_pointer_v<AchievementDatabase>) {
            if (achievementDatabase) CalculateSkillPoints(*achievementDatabase);
            else SetSkillPoints(0);
        } else {
            int claimed = 0;
            for (const auto& [id, state] : achievementDatabase.achievementStates)
                if (state.unlocked && state.claimed) ++claimed;
            SetSkillPoints(claimed);
        }
    }
    // The same from a count of claimed achievements.
    void SetSkillPoints(int claimedAchievements);

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::ContentErrors& errors) const override;
    void OnUnload() override;
};

}  // namespace game
