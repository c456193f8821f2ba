#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "game/Skills/SkillSO.h"
#include "game/Skills/SkillsDatabase.h"
#include "support/TestWorld.h"

namespace {

using game::SkillsDatabase;
using game::SkillSO;

class SkillsTest : public testing_support::TestWorld {
protected:
    SkillSO* Skill(const std::string& id, int cost = 1) {
        auto* s = engine::AssetRegistry::Get().Create<SkillSO>("Skill_" + id);
        s->skillId = id;
        s->cost = cost;
        db->skills.push_back(s);
        return s;
    }
    SkillsDatabase* db = engine::AssetRegistry::Get().Create<SkillsDatabase>("Skills");
};

TEST_F(SkillsTest, EverythingReadsLockedBeforeASaveIsLoaded) {
    auto* a = Skill("a");
    db->skillStates = {{"a", true}};
    EXPECT_FALSE(a->IsUnlocked());
    EXPECT_FALSE(SkillsDatabase::IsSkillUnlocked("a"));
    EXPECT_FALSE(SkillsDatabase::UnlockSkill("a"));
    db->MakeInstance();
    EXPECT_TRUE(a->IsUnlocked());
}

TEST_F(SkillsTest, UnlockOnlyKnownLockedIds) {
    Skill("a");
    db->skillStates = db->CreateSkillStates();
    db->MakeInstance();
    EXPECT_TRUE(SkillsDatabase::UnlockSkill("a"));
    EXPECT_FALSE(SkillsDatabase::UnlockSkill("a"));
    EXPECT_FALSE(SkillsDatabase::UnlockSkill("nope"));
    EXPECT_FALSE(SkillsDatabase::IsSkillUnlocked("nope"));
    EXPECT_EQ(db->skillStates.size(), 1u);
}

TEST_F(SkillsTest, StatesKeepListOrderAndFillKeepsUnknownIds) {
    Skill("zeta");
    Skill("alpha");
    Skill("mid");
    auto fresh = db->CreateSkillStates();
    std::vector<std::string> order;
    for (auto& [id, unlocked] : fresh) {
        order.push_back(id);
        EXPECT_FALSE(unlocked);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"zeta", "alpha", "mid"}));

    db->skillStates = {{"alpha", true}, {"retired", true}};
    db->FillMissingStates();
    db->MakeInstance();
    EXPECT_TRUE(SkillsDatabase::IsSkillUnlocked("retired"));
    EXPECT_TRUE(SkillsDatabase::IsSkillUnlocked("alpha"));
    EXPECT_FALSE(SkillsDatabase::IsSkillUnlocked("zeta"));
    EXPECT_EQ(db->skillStates.size(), 4u);
}

TEST_F(SkillsTest, PrerequisitesMustAllBeUnlocked) {
    auto* a = Skill("a");
    auto* b = Skill("b");
    auto* c = Skill("c");
    c->prerequisites = {{a, SkillSO::SkillPrerequisite::PrerequisiteDirection::Up},
                        {b, SkillSO::SkillPrerequisite::PrerequisiteDirection::Left}};
    db->skillStates = db->CreateSkillStates();
    db->MakeInstance();
    EXPECT_TRUE(a->PrerequisitesMet());
    SkillsDatabase::UnlockSkill("a");
    EXPECT_FALSE(c->PrerequisitesMet());
    SkillsDatabase::UnlockSkill("b");
    EXPECT_TRUE(c->PrerequisitesMet());
}

TEST_F(SkillsTest, InstanceDoesNotOutliveItsAsset) {
    db->MakeInstance();
    engine::AssetRegistry::Reset();
    EXPECT_EQ(SkillsDatabase::Instance, nullptr);
}

}  // namespace
