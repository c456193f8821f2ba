/*
 * Tests an ability that keeps no level of its own but reads its phase and cooldown from two stats.
 * The fixture wires up three levels of each and three icon pairs, and the tests change the stats
 * to see the ability's answers follow. A phase outside the icons or levels must give a logged
 * error and a refusal, not a bad read.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "game/Unlockables/AbilitySO.h"
#include "game/Unlockables/StatSO.h"
#include "support/TestWorld.h"

namespace {

using engine::LogLevel;
using game::AbilitySO;

class AbilitySOTest : public testing_support::TestWorld {
protected:
    AbilitySOTest() {
        auto& r = engine::AssetRegistry::Get();
        phase = r.Create<game::StatSO>("DashPhase");
        phase->statValues = {0, 1, 2};
        cooldown = r.Create<game::StatSO>("DashCooldown");
        cooldown->statValues = {6, 5, 4};
        ability = r.Create<AbilitySO>("Dash");
        ability->phaseStat = phase;
        ability->cooldownStat = cooldown;
        ability->abilityIcons = {{"dash0", "dash0_c"}, {"dash1", "dash1_c"}, {"dash2", "dash2_c"}};
    }
    game::StatSO* phase = nullptr;
    game::StatSO* cooldown = nullptr;
    AbilitySO* ability = nullptr;
};

TEST_F(AbilitySOTest, IconFollowsTheTruncatedPhaseValue) {
    struct Case {
        float value;
        // 2.7 truncates to 2 and picks the third icon, while 3.0 is one past the end. -0.5 would
        // truncate to 0, so it is only rejected if the sign is checked before the conversion.
        const char* icon;
    } cases[] = {{0, "dash0"}, {2.7f, "dash2"}, {1.0f, "dash1"}, {3.0f, ""}, {-0.5f, ""}};
    for (auto& c : cases) {
        phase->statValues = {c.value};
        phase->statIndex = 0;
        // Clears the previous row's error, which would otherwise satisfy or spoil the check below.
        log().Clear();
        EXPECT_EQ(ability->GetIcon(), c.icon) << c.value;
        EXPECT_EQ(log().Contains(LogLevel::Error, "Invalid phase index for ability icon."), *c.icon == 0);
    }
}

TEST_F(AbilitySOTest, UseIsAnnouncedUnlessThePhaseIsBeyondTheLevels) {
    std::vector<AbilitySO*> used;
    auto sub = AbilitySO::OnUseAbilityStatic.Subscribe([&](AbilitySO* a) { used.push_back(a); });
    EXPECT_TRUE(ability->UseAbility());
    EXPECT_EQ(used, (std::vector<AbilitySO*>{ability}));
    // Index 2 is valid for the stat, but its value of 3 is beyond the highest of three levels, 2.
    // The refused use must not reach the subscriber, so the list keeps its single entry.
    phase->statValues = {0, 1, 3};
    phase->statIndex = 2;
    EXPECT_FALSE(ability->UseAbility());
    EXPECT_EQ(used.size(), 1u);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "This ability level is higher than max"));
}

TEST_F(AbilitySOTest, PhaseAndCooldownReadTheirStats) {
    // Three calls on a three-value stat go 0, 1, 2 and stay at 2.
    ability->NextPhase();
    ability->NextPhase();
    ability->NextPhase();  // clamps at the last level
    EXPECT_FLOAT_EQ(ability->CurrentPhase(), 2.0f);
    EXPECT_TRUE(ability->IsMaxed());
    cooldown->SetStatIndex(1);
    EXPECT_FLOAT_EQ(ability->CurrentCooldown(), 5.0f);
    EXPECT_EQ(ability->GetCroppedIcon(), "dash2_c");
}

}  // namespace
