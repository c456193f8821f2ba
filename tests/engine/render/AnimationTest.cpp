/*
 * Drives two kinds of animation by stepping the test world: sprite lists played by frame rate, and
 * a state machine with conditions, triggers and timed events. The fixtures build small animations
 * whose lengths are whole numbers of test frames, so a test can step to the frame before a change
 * and then across it. Sprite tests read the shown sprite from the renderer; state tests read the
 * state name and the collected events.
 */
#include <gtest/gtest.h>

#include "engine/render/Animator.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "support/TestWorld.h"

using namespace engine;

// Frames at 16 fps advance one frame every 4 test frames of 1/64 s.
class SpriteAnimatorTest : public testing_support::TestWorld {
protected:
    // The animator receives the addresses of these two, so they live in the fixture and not in
    // SetUp.
    SpriteAnimation walk, attack;
    SpriteRenderer* renderer = nullptr;
    SpriteAnimator* anim = nullptr;
    void SetUp() override {
        walk.name = "Walk";
        walk.fps = 16;
        walk.down = {"WalkDown0", "WalkDown1"};
        walk.up = {"WalkUp0", "WalkUp1"};
        walk.right = {"WalkRight0", "WalkRight1"};
        // There are no left frames: facing left shows the right set with flipX on.
        walk.mirrorLeft = true;
        attack.name = "Attack";
        attack.fps = 16;
        attack.frames = {"Attack0", "Attack1", "Attack2"};
        auto* go = GameObject::Create("Body");
        renderer = go->AddComponent<SpriteRenderer>();
        anim = go->AddComponent<SpriteAnimator>();
        anim->animations = {&walk, &attack};
    }
};

TEST_F(SpriteAnimatorTest, DirectionPicksTheSetAndLeftMirrorsRight) {
    Step();  // plays the default slot on its first frame
    EXPECT_EQ(anim->currentName(), "Walk");
    EXPECT_EQ(renderer->sprite.name, "WalkDown0");
    struct Case { Vector2 dir; const char* sprite; bool flip; };
    // The diagonal (0.7, 0.7) has no set of its own and resolves to the horizontal one. The last
    // row turns back to down, which the zero direction below then has to keep.
    for (auto c : {Case{{0, 1}, "WalkUp0", false}, Case{{1, 0}, "WalkRight0", false}, Case{{-1, 0}, "WalkRight0", true},
                   Case{{0.7f, 0.7f}, "WalkRight0", false}, Case{{0, -1}, "WalkDown0", false}}) {
        anim->SetDirection(c.dir);
        EXPECT_EQ(renderer->sprite.name, c.sprite) << c.dir.x << "," << c.dir.y;
        EXPECT_EQ(renderer->flipX, c.flip) << c.dir.x << "," << c.dir.y;
    }
    anim->SetDirection({0, 0});  // no input keeps the last direction
    EXPECT_EQ(renderer->sprite.name, "WalkDown0");
    Step(4);
    EXPECT_EQ(renderer->sprite.name, "WalkDown1");
    Step(4);
    EXPECT_EQ(renderer->sprite.name, "WalkDown0");  // loops
}

TEST_F(SpriteAnimatorTest, SingleCycleCallsItsEndOnceAndHoldsTheLastFrame) {
    Step();
    int ended = 0;
    ASSERT_TRUE(anim->PlayOnce("Attack", [&] { ++ended; }));
    EXPECT_EQ(renderer->sprite.name, "Attack0");
    // Attack has three frames of 4 steps each, 12 in all. After 11 steps the last sprite shows but
    // its time is not over; the twelfth step ends the cycle.
    Step(11);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(renderer->sprite.name, "Attack2");
    Step(1);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(anim->isStopped());
    Step(20);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(renderer->sprite.name, "Attack2");
    EXPECT_FALSE(anim->PlayOnce("Missing"));
}

TEST_F(SpriteAnimatorTest, AnEndCallbackMayStartTheNextAnimation) {
    Step();
    // Walk is started from inside the end callback, so the animator must not stop itself after the
    // callback returns, or isPlaying would be false.
    anim->PlayOnce(&attack, [&] { anim->Play("Walk"); });
    Step(12);
    EXPECT_EQ(anim->currentName(), "Walk");
    EXPECT_TRUE(anim->isPlaying());
}

TEST_F(SpriteAnimatorTest, LoopsReportEachCycleAndPauseHoldsTime) {
    Step();
    int cycles = 0;
    auto sub = anim->onCycleEnd.Subscribe([&](SpriteAnimation*) { ++cycles; });
    Step(16);  // two cycles of two frames
    EXPECT_EQ(cycles, 2);
    anim->Pause();
    Step(16);
    EXPECT_EQ(cycles, 2);
    EXPECT_TRUE(anim->isPaused());
    anim->Resume();
    anim->SetFrameRate(32);  // twice as fast
    // At 32 fps a frame lasts 2 steps, so 4 steps make one cycle. The pause began exactly on a
    // cycle boundary, so any time counted during it would show up here.
    Step(4);
    EXPECT_EQ(cycles, 3);
}

// Builds three states: Idle and Walk switch on MoveMagnitude around 0.1, while Attack is entered
// from any state on Hit and leaves for Idle without a condition once its 0.25 s have run.
class AnimatorTest : public testing_support::TestWorld {
protected:
    Animator* anim = nullptr;
    std::vector<std::string> events;
    void SetUp() override {
        auto c = std::make_shared<AnimatorController>();
        AnimatorState idle{"Idle", 1.0f, true, 1, nullptr, {}, {}};
        AnimatorTransition toWalk{"Walk", {{"MoveMagnitude", AnimatorCondition::Mode::Greater, 0.1f}}, false, 1, 0};
        idle.transitions.push_back(toWalk);
        // The event sits at 0.5 of the state's length, not at 0.5 s: Walk lasts 0.5 s, so Step
        // fires 0.25 s into each cycle.
        AnimatorState walk{"Walk", 0.5f, true, 1, nullptr, {}, {{0.5f, "Step"}}};
        walk.transitions.push_back({"Idle", {{"MoveMagnitude", AnimatorCondition::Mode::Less, 0.1f}}, false, 1, 0.25f});
        AnimatorState attack{"Attack", 0.25f, false, 1, nullptr, {}, {}};
        attack.transitions.push_back({"Idle", {}, true, 1.0f, 0});
        c->states = {idle, walk, attack};
        c->anyState.push_back({"Attack", {{"Hit", AnimatorCondition::Mode::If, 0}}, false, 1, 0});
        // Being listed as a trigger makes Hit reset once a transition has used it; otherwise the
        // any-state rule would start Attack again.
        c->triggers = {"Hit"};
        c->floats["MoveMagnitude"] = 0;
        auto* go = GameObject::Create("Enemy");
        anim = go->AddComponent<Animator>();
        anim->SetController(c);
        anim->onAnimationEvent = [this](const std::string& e) { events.push_back(e); };
    }
};

TEST_F(AnimatorTest, ParametersDriveTransitionsAndTriggersAreConsumed) {
    Step();
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    anim->SetFloat("MoveMagnitude", 1);
    Step();
    EXPECT_EQ(anim->CurrentStateName(), "Walk");
    StepSeconds(1);  // two walk cycles: two steps
    EXPECT_EQ(events, (std::vector<std::string>{"Step", "Step"}));
    anim->SetTrigger("Hit");
    Step();
    EXPECT_EQ(anim->CurrentStateName(), "Attack");
    // Idle would lead straight on to Walk if the value were still 1 when Attack ends.
    anim->SetFloat("MoveMagnitude", 0);
    EXPECT_FALSE(anim->GetBool("Hit"));
    Step(16);  // 0.25 s: exit time reached
    Step();
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, CrossFadeAtOnceAppliesAndStateInfoReportsTime) {
    // With the value at 0, Walk's own transition would send the state back to Idle.
    anim->SetFloat("MoveMagnitude", 1);
    anim->CrossFadeInFixedTime("Walk", 0);
    // No time passes here, so the 0.25 s below land exactly on half of the 0.5 s state.
    anim->Update(0);
    auto info = anim->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Walk"));
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    anim->Update(0.25f);
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
    anim->CrossFade("Idle", 0.5f);
    EXPECT_TRUE(anim->IsInTransition());
    EXPECT_EQ(events.size(), 1u);  // the step at half-way was reached
    events.clear();
    // The 0.5 s update passes the event at 0.25 s, so only this flag keeps the list empty.
    anim->fireEvents = false;
    anim->Play("Walk");
    anim->Update(0.5f);
    EXPECT_TRUE(events.empty());
}

TEST_F(AnimatorTest, UnknownStateIsLoggedOnceAndIgnored) {
    anim->Play("Jump");
    anim->CrossFade("Jump", 0.1f);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    // Play and CrossFade both ask for the same unknown name, yet only the first request may warn.
    EXPECT_EQ(log().Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log().Contains("no state 'Jump'"));
}
