/*
 * Tests the rules of skill unlocking without any UI: which states read as unlocked, when a skill
 * can be bought and how points are worked out. The database holds both the list of skills and
 * their states, and the static queries answer through the current instance, so tests call
 * MakeInstance before expecting an unlock to show. Points live in one variable that the skills and
 * the database share.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/assets/AssetRegistry.h"
#include "game/Skills/SkillSO.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/Variables/IntVariable.h"
#include "support/TestWorld.h"

namespace {

using game::SkillsDatabase;
using game::SkillSO;

class SkillsTest : public testing_support::TestWorld {
protected:
    SkillsTest() { db->skillPoints = points; }
    // Lists the skill but gives it no state; a test creates or writes the states afterwards.
    SkillSO* Skill(const std::string& id, int cost = 1) {
        auto* s = engine::AssetRegistry::Get().Create<SkillSO>("Skill_" + id);
        s->skillId = id;
        s->cost = cost;
        s->playerSkillPoints = points;
        db->skills.push_back(s);
        return s;
    }
    game::IntVariable* points = engine::AssetRegistry::Get().Create<game::IntVariable>("SkillPoints");
    SkillsDatabase* db = engine::AssetRegistry::Get().Create<SkillsDatabase>("Skills");
};

// Stands in for the achievement database: only its states are read.
struct Achievements {
    // Both flags have to be true for an achievement to give a point.
    struct State {
        bool unlocked = false, claimed = false;
    };
    std::map<std::string, State> achievementStates;
};

// The state already says unlocked, yet it reads as locked and cannot be changed until the database
// becomes the instance.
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

// Creation follows list order, not the alphabet. Filling adds zeta and mid as locked to the two
// loaded entries, one of which has no skill in the list, which makes 4.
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
    // An empty list of prerequisites counts as met.
    EXPECT_TRUE(a->PrerequisitesMet());
    SkillsDatabase::UnlockSkill("a");
    EXPECT_FALSE(c->PrerequisitesMet());
    SkillsDatabase::UnlockSkill("b");
    EXPECT_TRUE(c->PrerequisitesMet());
}

// Four is unclaimed and five is not unlocked, so 3 claims minus costs 1 and 2 give 0. The retired
// id has no skill and so costs nothing. Claiming four gives 1, and unlocking c at cost 5 gives -4.
TEST_F(SkillsTest, PointsAreClaimedAchievementsMinusUnlockedCosts) {
    Skill("a", 1);
    Skill("b", 2);
    Skill("c", 5);
    db->skillStates = {{"a", true}, {"b", true}, {"c", false}, {"retired", true}};
    Achievements achievements;
    achievements.achievementStates = {
        {"one", {true, true}}, {"two", {true, true}}, {"three", {true, true}}, {"four", {true, false}}, {"five", {false, true}}};
    db->CalculateSkillPoints(achievements);
    EXPECT_EQ(points->Value(), 0);
    achievements.achievementStates["four"].claimed = true;
    db->CalculateSkillPoints(&achievements);
    EXPECT_EQ(points->Value(), 1);
    db->skillStates["c"] = true;
    db->CalculateSkillPoints(achievements);
    EXPECT_EQ(points->Value(), -4);  // costs can exceed the claims
}

// Unlocking does not spend points by itself: after a and b are unlocked the value is still 2,
// enough for c.
TEST_F(SkillsTest, CanBeUnlockedNeedsPrerequisitesAndPoints) {
    auto* a = Skill("a");
    auto* b = Skill("b");
    auto* c = Skill("c", 2);
    c->prerequisites = {{a, {}}, {b, {}}};
    db->skillStates = db->CreateSkillStates();
    db->MakeInstance();
    points->value = 2;
    EXPECT_FALSE(c->CanBeUnlocked());
    SkillsDatabase::UnlockSkill("a");
    SkillsDatabase::UnlockSkill("b");
    EXPECT_TRUE(c->CanBeUnlocked());
    points->value = 1;
    EXPECT_FALSE(c->CanBeUnlocked());
    points->value = 2;
    SkillsDatabase::UnlockSkill("c");
    EXPECT_TRUE(c->CanBeUnlocked());  // the screens test the skill's own state
}

// SkillPoints is the fixture's variable, while the new skill refers to OtherPoints, so loading
// must fail and the errors must name both the skill and the database.
TEST_F(SkillsTest, ContentSkillsMustShareTheDatabasePoints) {
    engine::ContentErrors errors;
    EXPECT_FALSE(engine::AssetRegistry::Get().LoadText(R"([
        {"type":"IntVariable","name":"OtherPoints"},
        {"type":"SkillSO","name":"Stray","skillId":"stray","playerSkillPoints":"OtherPoints"},
        {"type":"SkillsDatabase","name":"Tree","skills":["Stray"],"skillPoints":"SkillPoints"}])",
                                                        "skills.json", errors));
    EXPECT_TRUE(errors.Contains("Stray")) << errors.ToString();
    EXPECT_TRUE(errors.Contains("Tree"));
}

// Resetting the registry destroys the database, so the static pointer has to be cleared with it.
// Nothing may use db after the reset.
TEST_F(SkillsTest, InstanceDoesNotOutliveItsAsset) {
    db->MakeInstance();
    engine::AssetRegistry::Reset();
    EXPECT_EQ(SkillsDatabase::Instance, nullptr);
}

}  // namespace
