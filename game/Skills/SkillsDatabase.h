#pragma once
// Every skill of the tree, which are unlocked (saved) and the skill points,
// which are never stored: claimed achievements minus unlocked skills' costs.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"

namespace game {

class SkillSO;

class SkillsDatabase : public engine::DataAsset {
    QUELMIRE_ASSET(SkillsDatabase)
public:
    // Insertion-ordered, so the saved states keep the skills' order.
    using SkillStates = nlohmann::ordered_map<std::string, bool>;

    std::vector<SkillSO*> skills;
    // Saved.
    SkillStates skillStates;

    // The live database: none until a save is loaded.
    static SkillsDatabase* Instance;

    static bool IsSkillUnlocked(const std::string& skillId);
    static bool UnlockSkill(const std::string& skillId);

    SkillStates CreateSkillStates() const;
    void FillMissingStates();
    void MakeInstance() { Instance = this; }

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::ContentErrors& errors) const override;
    void OnUnload() override;
};

}  // namespace game
