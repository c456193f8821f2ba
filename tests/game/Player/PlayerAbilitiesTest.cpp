/*
 * Drives the player's dash, energise and blast abilities through simulated time and checks what
 * they leave behind in shared state: the game's float and bool variables, layer collision,
 * invulnerability holds and the ability kill hold. A test usually picks a level, uses an ability,
 * steps to just before and just after an expected change, and compares. Multipliers are often
 * compared exactly with 1.0 after an ability ends, so an ending has to restore the value itself
 * and not a rounded neighbour. Levels are stat indices counted from zero, so index 0 is what the
 * test names call level one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Mathf.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/Player/PlayerAbilities.h"
#include "game/Templates/HudTemplate.h"
#include "game/Tiles/IDamageable.h"
#include "game/Unlockables/AbilitySO.h"
#include "PlayerFixture.h"

namespace player_test {
namespace {

// Keeps every hit in order instead of a total, so a test can check the number of hits as well as
// the damage of each one.
class Soak : public Behaviour, public IDamageable {
public:
    std::vector<float> hits;
    bool CanBeDamaged() override { return true; }
    void OnDamage(float damage) override { hits.push_back(damage); }
    GameObject* GetGameObject() override { return gameObject(); }
};

class PlayerAbilitiesTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        abilities = player->playerAbilities;
        origin = LevelManager::GetWorldPosition(6, 2);
        player->Teleport(origin);
        player->transform()->SetForward({0, 0, 1});
    }
    void SetLevel(AbilitySO* a, int level) { a->phaseStat->SetStatIndex(level); }
    // The height is fixed at 0.5 whatever `at` holds; only its x and z are used. The sync at the
    // end lets physics queries find the new collider at its position without a frame being stepped
    // first.
    Soak* SoakAt(Vector3 at) {
        auto* go = GameObject::Create("Soak");
        go->layer = Layers::Enemy;
        go->transform()->SetPosition({at.x, 0.5f, at.z});
        go->AddComponent<SphereCollider>()->radius = 0.3f;
        auto* s = go->AddComponent<Soak>();
        Physics::SyncTransforms();
        return s;
    }
    PlayerAbilities* abilities = nullptr;
    Vector3 origin;
};

TEST_F(PlayerAbilitiesTest, ALevelOneDashBoostsDamageAndProtectsForItsLength) {
    SetLevel(abilities->dashAbility, 0);
    abilities->UseDashAbility();
    float bonus = abilities->dashDamage->GetStatValue();
    EXPECT_FLOAT_EQ(Var("DamageMultiplier"), 1 + bonus);
    EXPECT_TRUE(player->IsInvulnerable());
    // Half a second in, the dash still has its side effects; at 0.7 seconds all of them must be
    // gone. The length therefore lies between the two, with 0.1 seconds or more to spare on one
    // side or the other.
    StepSeconds(0.5f);
    EXPECT_TRUE(Asset<BoolVariable>("TargetImpactDamage")->value);
    EXPECT_TRUE(Asset<BoolVariable>("AutoPickupItems")->value);
    StepSeconds(0.2f);
    EXPECT_EQ(Var("DamageMultiplier"), 1.0f);
    EXPECT_FALSE(player->IsInvulnerable());
    EXPECT_FALSE(Asset<BoolVariable>("TargetImpactDamage")->value);
    EXPECT_FALSE(abilities->dashAbility->IsActive());
}

TEST_F(PlayerAbilitiesTest, ALevelTwoDashEndingInAWallKeepsCollisionOffUntilClear) {
    SetLevel(abilities->dashAbility, 1);
    abilities->dashPower->statValues = {0};  // no push: the test places the player
    abilities->UseDashAbility();
    EXPECT_TRUE(LayerCollision::IsIgnored(Layers::Player, Layers::Walls));
    EXPECT_TRUE(LayerCollision::IsIgnored(Layers::Player, Layers::Environment));
    // The ability itself ends on time even here. Only the return of collision waits, because
    // switching it on inside a wall would leave the player overlapping solid tiles.
    player->Teleport(LevelManager::GetWorldPosition(6, 0));  // inside the outer wall
    StepSeconds(1);
    EXPECT_FALSE(abilities->dashAbility->IsActive());
    EXPECT_FALSE(player->HasCollision);
    player->Teleport(origin);
    StepSeconds(0.25f);
    EXPECT_TRUE(player->HasCollision);
    EXPECT_FALSE(LayerCollision::IsIgnored(Layers::Player, Layers::Walls));
}

// Two uses one second apart must give 1.3 and not 1.6: the second use first takes back the bonus
// of the first, then adds its own.
TEST_F(PlayerAbilitiesTest, EnergiseAgainEndsTheFirstAndEveryEndRestoresExactly) {
    SetLevel(abilities->energiseAbility, 0);
    abilities->energiseMultiplier->statValues = {0.3f};
    abilities->UseEnergiseAbility();
    StepSeconds(1);
    abilities->UseEnergiseAbility();
    EXPECT_FLOAT_EQ(Var("SpeedMultiplier"), 1.3f);
    EXPECT_FLOAT_EQ(Var("DamageMultiplier"), 1.3f);
    // The first use's sound end (duration - 0.5 after it) must not cut the second.
    float duration = abilities->energiseDuration->GetStatValue();
    // This lands a full duration after the first use, so the first sound end would already have
    // come, 0.5 seconds ago. The second one is due 0.5 seconds from now, hence the parameter must
    // still be 0. The further 1.2 seconds go 0.2 past the end of the second use.
    StepSeconds(duration - 1.0f);
    EXPECT_EQ(AudioEngine::GetGlobalParameter("energise_end"), 0);
    StepSeconds(1.2f);
    EXPECT_EQ(Var("SpeedMultiplier"), 1.0f);
    EXPECT_EQ(Var("DamageMultiplier"), 1.0f);
    EXPECT_FALSE(abilities->energiseAbility->IsActive());
}

TEST_F(PlayerAbilitiesTest, EnergiseBonusHeartsAreTheTruncatedProduct) {
    struct Case {
        float multiplier;
        int hearts;
    };
    // The rows fit a factor of two: 1.5 gives 3, 1.2 gives 2.4 and is cut to 2, and 0.25 gives 0.5
    // and is cut to 0. Rounding up anywhere would fail the last row.
    for (Case c : {Case{1.5f, 3}, Case{1.2f, 2}, Case{0.25f, 0}}) {
        SCOPED_TRACE(c.multiplier);
        abilities->EndAllAbilities();
        // Spent grants are emptied by hand and the published count refreshed, so Bonus() shows
        // hearts from this row's use and none left from the row before.
        for (auto& g : health->totalBonusHealth()) g->remaining = 0;
        health->RefreshBonusHealth();
        abilities->energiseMultiplier->statValues = {c.multiplier};
        abilities->UseEnergiseAbility();
        EXPECT_EQ(Bonus(), c.hearts);
    }
}

TEST_F(PlayerAbilitiesTest, LevelOneEnergiseLeavesThePlayerHittableButUnpushed) {
    SetLevel(abilities->energiseAbility, 0);
    abilities->UseEnergiseAbility();
    Step();
    // Hearts and bonus hearts are added together because energise may grant bonus hearts, and
    // those absorb a hit before real hearts do.
    int before = Hearts() + Bonus();
    player->OnAttacked({1, 0, 0}, 25);
    EXPECT_EQ(Hearts() + Bonus(), before - 1);
    EXPECT_FALSE(player->IsStunned());
    EXPECT_EQ(movement->ActivePushes(), 0);

    SetLevel(abilities->energiseAbility, 1);
    abilities->UseEnergiseAbility();
    Step();
    // From index 1 on the check is for a hold with no countdown: the time reads as UntilCleared
    // until the source releases it.
    EXPECT_FLOAT_EQ(player->InvulnerabilityTime(), Player::UntilCleared);
}

TEST_F(PlayerAbilitiesTest, TheShotSnapsToAnAxisWithinTheThreshold) {
    struct Case {
        float facing, shot;
    };
    // Angles run from +z towards +x, so 90 is the x axis. Five degrees off an axis snaps (95 and
    // 85 both give 90), while fifteen degrees off (75) is kept as it is. The rows at -5 and 181
    // check that snapping also works across zero and past a half turn.
    for (Case c : {Case{95, 90}, Case{85, 90}, Case{75, 75}, Case{-5, 0}, Case{181, 180}, Case{-135, -135}}) {
        SCOPED_TRACE(c.facing);
        float r = c.facing * Mathf::Deg2Rad;
        Vector3 d = abilities->ClampForward({std::sin(r), 0, std::cos(r)});
        float s = c.shot * Mathf::Deg2Rad;
        EXPECT_NEAR(d.x, std::sin(s), 1e-5f);
        EXPECT_NEAR(d.z, std::cos(s), 1e-5f);
    }
    // No facing reads as the world forward axis, like any facing near it.
    EXPECT_EQ(abilities->ClampForward({0, 0, 0}), (Vector3{0, 0, 1}));
}

TEST_F(PlayerAbilitiesTest, EachPiercingShotWeakensOnItsOwnCount) {
    auto* soak = SoakAt(origin + Vector3{0, 0, 3});
    float full = abilities->blastDamage->GetStatValue();
    Vector3 at = soak->transform()->position();
    int first = 0, second = 0;
    // The count is the caller's variable and OnBlastImpact advances it, so eight calls with
    // `first` act as one shot passing through eight targets. `second` starts at 0 again and so
    // hits at full strength.
    for (int i = 0; i < 8; ++i) abilities->OnBlastImpact(1, at, first);
    abilities->OnBlastImpact(1, at, second);
    // After a full first hit the factor is 0.5 - 0.075 * n for count n: 0.425 at 1, 0.35 at 2,
    // down to 0.05 at 6. Count 7 would give -0.025, so it stays at the floor of 0.05. The closing
    // 1 belongs to the second shot.
    std::vector<float> factors = {1, 0.425f, 0.35f, 0.275f, 0.2f, 0.125f, 0.05f, 0.05f, 1};
    ASSERT_EQ(soak->hits.size(), factors.size());
    for (size_t i = 0; i < factors.size(); ++i) EXPECT_NEAR(soak->hits[i], full * factors[i], 1e-4f) << i;
}

TEST_F(PlayerAbilitiesTest, TheBeamHitsEightTimesAndGivesTheSpeedBackAtItsEnd) {
    SetLevel(abilities->blastAbility, 2);
    auto* soak = SoakAt(origin + Vector3{0, 0, 5});
    abilities->UseBlastAbility();
    EXPECT_FLOAT_EQ(Var("SpeedPercentage"), 0.5f);
    EXPECT_TRUE(Asset<BoolVariable>("DisableAbilityButtons")->value);
    StepSeconds(1.05f);  // charged: the beam fires
    EXPECT_TRUE(AbilitySO::TrackAbilityKill);
    // A contact hit meanwhile lets go of its own hold only.
    attack->OnTargetImpact(nullptr);
    // Holds on kill tracking are counted by pairs. A balanced hold and release from elsewhere must
    // leave the beam's own hold standing, or kills late in the beam would go untracked.
    PlayerAbilities::HoldAbilityKills();
    PlayerAbilities::ReleaseAbilityKills();
    EXPECT_TRUE(AbilitySO::TrackAbilityKill);
    // At 2.55 seconds after use the beam still slows the player; at 3.15 it must have finished,
    // with eight full-damage hits and no weakening between them.
    StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(Var("SpeedPercentage"), 0.5f);
    StepSeconds(0.6f);
    EXPECT_EQ(soak->hits.size(), 8u);
    for (float h : soak->hits) EXPECT_FLOAT_EQ(h, abilities->blastDamage->GetStatValue());
    EXPECT_EQ(Var("SpeedPercentage"), 1.0f);
    EXPECT_FALSE(AbilitySO::TrackAbilityKill);
    EXPECT_FALSE(abilities->blastAbility->IsActive());
}

TEST_F(PlayerAbilitiesTest, LevelOneShotsGiveTheSpeedBackWhenFired) {
    SetLevel(abilities->blastAbility, 0);
    abilities->UseBlastAbility();
    // The slow-down covers the charge: still there at 0.9 seconds, gone at 1.1.
    StepSeconds(0.9f);
    EXPECT_FLOAT_EQ(Var("SpeedPercentage"), 0.5f);
    StepSeconds(0.2f);
    EXPECT_EQ(Var("SpeedPercentage"), 1.0f);
    EXPECT_FALSE(abilities->blastAbility->IsActive());
    EXPECT_FALSE(Asset<BoolVariable>("DisableAbilityButtons")->value);
}

TEST_F(PlayerAbilitiesTest, GameOverEndsWhateverRuns) {
    SetLevel(abilities->dashAbility, 1);
    SetLevel(abilities->energiseAbility, 1);
    SetLevel(abilities->blastAbility, 2);
    abilities->UseDashAbility();
    abilities->UseEnergiseAbility();
    abilities->UseBlastAbility();
    // By now the blast is past its charge, as in the beam test, so its kill hold is part of what
    // the game over has to undo. No frame is stepped after the event, so the clean-up must happen
    // inside the event call itself.
    StepSeconds(1.1f);
    GameManager::OnGameOver.Invoke();
    EXPECT_EQ(Var("SpeedMultiplier"), 1.0f);
    EXPECT_EQ(Var("DamageMultiplier"), 1.0f);
    EXPECT_EQ(Var("SpeedPercentage"), 1.0f);
    EXPECT_FALSE(Asset<BoolVariable>("AutoPickupItems")->value);
    EXPECT_FALSE(Asset<BoolVariable>("DisableAbilityButtons")->value);
    EXPECT_FALSE(Asset<BoolVariable>("TargetImpactDamage")->value);
    EXPECT_FALSE(AbilitySO::TrackAbilityKill);
    for (AbilitySO* a : {abilities->dashAbility, abilities->energiseAbility, abilities->blastAbility}) EXPECT_FALSE(a->IsActive());
    EXPECT_EQ(abilities->basePlayerMaterial->GetFloat(PlayerAbilities::Alpha()), 1);
    EXPECT_FALSE(player->Holds(Player::Invulnerability::Dash));
    EXPECT_FALSE(player->Holds(Player::Invulnerability::Energise));
}

TEST_F(PlayerAbilitiesTest, TheDashKeyUsesTheAbilityBehindItsCooldown) {
    // The keys are the HUD's ability buttons.
    game::HudTemplate::Build(game::HudTemplate::Content::FromRegistry());
    Step();
    int dashes = 0;
    auto sub = PlayerAbilities::OnPlayerDash.Subscribe([&] { ++dashes; });
    ScriptedInput in;
    // One tap holds the key for two frames and then waits. Without the wait, a press kept in the
    // buffer could set off a dash later and spoil the count.
    auto tap = [&] {
        in.Press("<Keyboard>/space");
        Step(2);
        in.Release("<Keyboard>/space");
        StepSeconds(0.3f);  // past the press buffer
    };
    tap();
    EXPECT_EQ(dashes, 1);
    tap();
    EXPECT_EQ(dashes, 1);  // still cooling down
    StepSeconds(abilities->dashAbility->CurrentCooldown());
    tap();
    EXPECT_EQ(dashes, 2);
}

}  // namespace
}  // namespace player_test
