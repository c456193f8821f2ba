/*
 * Checks the objects that point at, hang over or follow something in the world: the target arrow,
 * the beam, the health bar and three small followers. Each fixture builds its object in code, and
 * the tests then drive it through its public calls and step time to fixed moments. The arrow and
 * the beam share a pattern, where UpdateTarget starts a timed change and a BoolVariable asset says
 * whether indicators are hidden. Most waits sit just before or just after a limit, so changing a
 * duration in a component means recalculating the sums here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/AssetRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/Managers/LevelManager.h"
#include "game/Misc/AutoDestroy.h"
#include "game/Misc/ForcePosition.h"
#include "game/Misc/PlayerShadow.h"
#include "game/UI/Healthbar.h"
#include "game/UI/IndicatorBeam.h"
#include "game/UI/TargetIndicator.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/Vector3Variable.h"
#include "support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::TargetIndicator;

// Places an arrow around a player at the origin, which makes expected positions equal to the
// direction toward the target times the distance.
class TargetArrowTest : public testing_support::TestWorld {
protected:
    game::BoolVariable* hide = engine::AssetRegistry::Get().Create<game::BoolVariable>("Hide");
    GameObject* player = GameObject::Create("Player");
    TargetIndicator* arrow = nullptr;

    TargetArrowTest() {
        hide->value = true;  // cleared at creation
        // The sprite, parent and hide flag are assigned between this call and EndDeferAwake, so
        // the arrow does not wake with null references.
        world().BeginDeferAwake();
        auto* go = GameObject::Create("Arrow");
        auto* sprite = go->AddComponent<engine::SpriteRenderer>();
        arrow = go->AddComponent<TargetIndicator>();
        arrow->sprite = sprite;
        arrow->parent = player->transform();
        arrow->hideIndicator = hide;
        world().EndDeferAwake();
        Step();
    }
};

// The second target arrives at 4 s. At 8 s the first wait would have ended long ago, but only 4 s
// have passed since the restart, so the arrow is still inactive; it shows just after 9 s.
TEST_F(TargetArrowTest, ShowsAfterItsWaitRestartedByEachTargetUntilActive) {
    EXPECT_FALSE(hide->value);
    arrow->UpdateTarget({10, 0, 0});
    StepSeconds(4);
    arrow->UpdateTarget({0, 0, 10});  // restarts the 5 s wait
    StepSeconds(4);
    EXPECT_FALSE(arrow->IsActive());
    StepSeconds(1 + kFrame);
    EXPECT_TRUE(arrow->IsActive());
    // With the player at the origin and the target at z = 10, a distance of 2 puts the arrow at
    // (0, 0, 2).
    EXPECT_NEAR(arrow->transform()->position().z, 2, 1e-3f) << "snapped toward the target, parentDistance away";
    StepSeconds(0.15f);
    EXPECT_NEAR(arrow->Alpha(), 1, 1e-4f);
    arrow->UpdateTarget({-10, 0, 0});  // no new wait once active
    EXPECT_FALSE(arrow->Waiting());
    StepSeconds(2);
    // The full turn would end at x = -2. The arrow moves there over time instead of snapping, so
    // the check leaves 0.1 for the rest of the way.
    EXPECT_LT(arrow->transform()->position().x, -1.9f) << "turned toward the new target";
}

// Hiding takes effect at the end of a shown phase, and showing again takes effect from the dark
// state without another 5 s wait.
TEST_F(TargetArrowTest, TheBlinkCycleIdlesWhileHiddenAndFinishesTheShownPhaseFirst) {
    arrow->UpdateTarget({0, 0, 10});
    StepSeconds(5 + kFrame);
    StepSeconds(0.5f);
    hide->value = true;
    EXPECT_NEAR(arrow->Alpha(), 1, 1e-4f) << "hiding does not cut the visible phase";
    StepSeconds(3 + 0.25f + 5 + 0.1f);
    EXPECT_NEAR(arrow->Alpha(), 0, 1e-4f);
    // Longer than the 8.35 s just waited, which gives a cycle that ignored the flag time to light
    // the arrow again.
    StepSeconds(10);
    EXPECT_NEAR(arrow->Alpha(), 0, 1e-4f) << "idles dark while hidden";
    hide->value = false;
    StepSeconds(0.2f);
    EXPECT_NEAR(arrow->Alpha(), 1, 1e-4f) << "resumes with a fade-in";
}

// The player is at the origin, so the target's offset on the ground is (0, 0, 0) and has no
// direction to normalise. The arrow must then keep facing +z instead of taking on an invalid
// rotation.
TEST_F(TargetArrowTest, ATargetOnTheParentLooksAlongTheIdentity) {
    arrow->UpdateTarget({0, 5, 0});  // straight above: no ground direction
    StepSeconds(5 + kFrame);
    Vector3 f = arrow->transform()->forward();
    EXPECT_NEAR(f.z, 1, 1e-4f);
}

// Covers the two things that can be pending. The first part stops the arrow 1 s into the wait and
// looks again at 6 s, past the original 5 s. The second stops it 0.05 s into the fade-in and looks
// 0.2 s later, when an uncancelled fade would have reached full alpha.
TEST_F(TargetArrowTest, DeactivateDropsThePendingShowAndTheFade) {
    arrow->UpdateTarget({0, 0, 10});
    StepSeconds(1);
    arrow->Deactivate();
    StepSeconds(5);
    EXPECT_FALSE(arrow->IsActive()) << "the pending delay is gone";
    arrow->UpdateTarget({0, 0, 10});
    StepSeconds(5 + kFrame + 0.05f);  // mid fade-in
    arrow->Deactivate();
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(arrow->Alpha(), 0) << "no fade finishes after it";
}

class BeamTest : public testing_support::TestWorld {
protected:
    game::BoolVariable* hide = engine::AssetRegistry::Get().Create<game::BoolVariable>("Hide");
    game::IndicatorBeam* beam = nullptr;
    // Index 0 is the beam, 1 the smoke and 2 the particles, and A() uses the same order.
    std::shared_ptr<engine::Material> mats[3] = {engine::Material::Create(), engine::Material::Create(), engine::Material::Create()};

    BeamTest() {
        world().BeginDeferAwake();
        beam = GameObject::Create("Beam")->AddComponent<game::IndicatorBeam>();
        beam->hideIndicator = hide;
        beam->beamMaterial = mats[0];
        beam->smokeMaterial = mats[1];
        beam->particleMaterial = mats[2];
        world().EndDeferAwake();
    }
    float A(int i) const { return mats[i]->GetFloat("_Alpha"); }
};

// The move happens behind a fade: half a second out, the jump to the new position, then half a
// second back in. The hide flag does not hold back a new target; it matters when OnToggleIndicator
// is called.
TEST_F(BeamTest, ANewTargetFadesOutMovesAndFadesBackEvenWhileHidden) {
    EXPECT_TRUE(mats[0]->HasFloat("_Alpha"));
    EXPECT_FLOAT_EQ(A(1), 0);
    hide->value = true;
    beam->UpdateTarget({4, 0, 2});
    StepSeconds(0.25f);
    EXPECT_EQ(beam->transform()->position(), Vector3{}) << "moves only once invisible";
    StepSeconds(0.25f + kFrame);
    EXPECT_EQ(beam->transform()->position(), (Vector3{4, 0, 2}));
    StepSeconds(0.5f);
    // Each material has its own full alpha, 0.025 for the beam, 0.5 for the smoke and 1 for the
    // particles, so a fade cannot write one common value to all three.
    EXPECT_NEAR(A(0), 0.025f, 1e-5f);
    EXPECT_NEAR(A(1), 0.5f, 1e-5f);
    EXPECT_NEAR(A(2), 1, 1e-5f);
    beam->OnToggleIndicator();  // hidden: fades out
    // Stops partway through the fade-out, so the next toggle meets a fade that is still running.
    // If both kept going, they would write the same alphas and the final 0.5 would not be certain.
    StepSeconds(0.2f);
    beam->hideIndicator->value = false;
    beam->OnToggleIndicator();  // the new fade replaces the running one
    StepSeconds(0.5f + kFrame);
    EXPECT_NEAR(A(1), 0.5f, 1e-5f);
}

// Sets up a bar with a maximum of 10 in world space, with separate images for the fill and for the
// trail behind it.
class HealthbarTest : public testing_support::TestWorld {
protected:
    game::Healthbar* bar = nullptr;
    engine::Image* fill = nullptr;
    engine::Image* trail = nullptr;

    HealthbarTest() {
        auto* go = GameObject::Create("Bar");
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->renderMode = engine::Canvas::RenderMode::WorldSpace;
        bar = go->AddComponent<game::Healthbar>();
        bar->canvas = canvas;
        bar->canvasGroup = go->AddComponent<engine::CanvasGroup>();
        bar->canvasScaler = go->AddComponent<engine::CanvasScaler>();
        fill = GameObject::Create("Fill", go->transform())->AddComponent<engine::Image>();
        trail = GameObject::Create("Trail", go->transform())->AddComponent<engine::Image>();
        bar->bar = fill;
        bar->barVisualiser = trail;
        bar->Setup(10);
    }
};

// Each hit restarts the visible time. The second comes at 0.3 s, the fade starts 0.5 s after that
// one, and a hit during the fade restores full alpha and starts the count again.
TEST_F(HealthbarTest, HitsKeepItShownAndItFadesAfterTheLast) {
    EXPECT_FALSE(bar->canvas->enabled());
    EXPECT_FALSE(trail->enabled());
    bar->OnAdjust(2);
    EXPECT_TRUE(bar->canvas->enabled());
    StepSeconds(0.3f);
    bar->OnAdjust(3);
    StepSeconds(0.2f);
    // Hits of 2 and 3 leave 5 of 10, so the fill is 0.5.
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.5f);
    EXPECT_TRUE(trail->enabled()) << "the trail lags 0.05 s";
    StepSeconds(0.05f + kFrame);
    EXPECT_FALSE(trail->enabled());
    EXPECT_FLOAT_EQ(trail->fillAmount, 0.5f);
    StepSeconds(0.25f + kFrame);  // 0.5 s after the second hit
    EXPECT_LT(bar->canvasGroup->alpha, 1);
    bar->OnAdjust(1);  // a hit during the fade
    EXPECT_FLOAT_EQ(bar->canvasGroup->alpha, 1);
    // Half a second of full visibility, half a second of fading and two frames for rounding, after
    // which the canvas itself is switched off.
    StepSeconds(0.5f + 0.5f + 2 * kFrame);
    EXPECT_FALSE(bar->canvas->enabled());
}

// With a maximum of 0 the share can become 0 / 0, which is NaN and would spread through every
// later blend of the fill amounts.
TEST_F(HealthbarTest, AZeroMaximumNeverFillsWithNaN) {
    bar->Setup(0);
    bar->OnAdjust(1);
    StepSeconds(0.3f);
    EXPECT_FALSE(std::isnan(fill->fillAmount));
    EXPECT_FALSE(std::isnan(trail->fillAmount));
}

class FollowerTest : public testing_support::TestWorld {};

TEST_F(FollowerTest, AutoDestroyForcePositionAndTheShadow) {
    auto* now = GameObject::Create("Now")->AddComponent<game::AutoDestroy>();
    now->killTime = 0;
    // The handle turns false once the object is destroyed, whereas the raw pointer would dangle
    // and could not be tested.
    engine::Handle<GameObject> gone(now->gameObject());
    auto* pin = GameObject::Create("Pinned")->AddComponent<game::ForcePosition>();
    pin->lockY = true;
    pin->y = 3;
    pin->transform()->SetPosition({1, 7, 2});
    auto* pos = engine::AssetRegistry::Get().Create<game::Vector3Variable>("PlayerPos");
    pos->value = {4, 0, 6};
    auto* shadow = GameObject::Create("Shadow")->AddComponent<game::PlayerShadow>();
    shadow->playerPosition = pos;
    shadow->y = 0.1f;
    game::LevelManager::UpDirection = {0, 1};
    Step(2);
    EXPECT_FALSE(gone) << "killTime 0 goes in the first frame";
    // Only the locked axis changes: y goes from 7 to 3, while x and z keep the position set above.
    EXPECT_EQ(pin->transform()->position(), (Vector3{1, 3, 2}));
    // x follows the player, y is the shadow's own 0.1, and z ends half a unit below the player's 6
    // with UpDirection at (0, 1).
    EXPECT_EQ(shadow->transform()->position(), (Vector3{4, 0.1f, 5.5f}));
}

}  // namespace
