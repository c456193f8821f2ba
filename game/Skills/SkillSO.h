#pragma once
// One skill of the skill tree. Gameplay asks IsUnlocked() to switch a perk on.
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"

namespace game {

class IntVariable;

class SkillSO : public engine::DataAsset {
    QUELMIRE_ASSET(SkillSO)
public:
    struct SkillPrerequisite {
        enum class PrerequisiteDirection { Up = 0, Left = 1, Right = 2, UpRight = 3, UpLeft = 4 };
        SkillSO* skill = nullptr;
        PrerequisiteDirection direction = PrerequisiteDirection::Up;

        bool IsUnlocked() const;
        void Describe(engine::FieldVisitor& v);
    };

    std::string skillId;
    std::string skillName;    // key in the skills locale table
    std::string description;  // key in the skills locale table
    std::string icon;
    int cost = 1;
    // The available skill points; the database writes the same variable.
    IntVariable* playerSkillPoints = nullptr;
    std::vector<SkillPrerequisite> prerequisites;

    const std::string& SkillNameRaw() const { return skillName; }
    const std::string& DescriptionRaw() const { return description; }
    std::string SkillName() const;
    std::string Description() const;

    bool IsUnlocked() const;
    bool PrerequisitesMet() const;
    bool CanAffordUnlock() const;
    // Prerequisites met and points enough; does not ask whether the skill
    // itself is already unlocked.
    bool CanBeUnlocked() const;
    void UnlockSkill() const;

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::ContentErrors& errors) const override;
};

}  // namespace game

template <>
struct engine::EnumNames<game::SkillSO::SkillPrerequisite::PrerequisiteDirection> {
    using T = game::SkillSO::SkillPrerequisite::PrerequisiteDirection;
    static constexpr std::pair<T, const char*> values[] = {
        {T::Up, "Up"}, {T::Left, "Left"}, {T::Right, "Right"}, {T::UpRight, "UpRight"}, {T::UpLeft, "UpLeft"},
    };
};
