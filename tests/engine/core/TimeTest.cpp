/*
 * Checks how scaled time, real time and fixed steps advance as the test world is stepped. Time is
 * static state that each frame updates, and a small Behaviour counts its FixedUpdate calls and
 * keeps the delta it saw there.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

struct Physics : Behaviour {
    int steps = 0;
    float lastDelta = 0;
    void FixedUpdate() override {
        ++steps;
        lastDelta = Time::deltaTime;
    }
};

class TimeTest : public testing_support::TestWorld {};

TEST_F(TimeTest, ScaledAndUnscaledClocksAdvanceApart) {
    Time::timeScale = 0.5f;
    // 64 frames of 1/64 second make one real second, so half scale gives 0.5 of game time. 1/64 is
    // exact in binary, so the sums do not drift.
    Step(64);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.5f / 64);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 1.0f / 64);
    EXPECT_DOUBLE_EQ(Time::time, 0.5);
    EXPECT_DOUBLE_EQ(Time::unscaledTime, 1.0);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup, 1.0);
    EXPECT_EQ(Time::frameCount, 64);
    Time::timeScale = 0;
    Step();
    EXPECT_EQ(Time::deltaTime, 0.0f);
    EXPECT_DOUBLE_EQ(Time::time, 0.5);
}

TEST_F(TimeTest, FixedStepsAreFedScaledTime) {
    struct Case {
        float scale;
        int steps;  // in one real second
    };
    // At scale 1 a second holds 50 fixed steps, and the count follows the scale: 2 gives 100, 0.5
    // gives 25.
    for (Case c : {Case{1, 50}, Case{2, 100}, Case{0.5f, 25}, Case{0, 0}}) {
        SCOPED_TRACE(c.scale);
        World::Reset();
        auto* p = GameObject::Create("P")->AddComponent<Physics>();
        Time::timeScale = c.scale;
        Step(64);
        EXPECT_EQ(p->steps, c.steps);
        if (c.steps) {
            EXPECT_FLOAT_EQ(p->lastDelta, Time::fixedDeltaTime);
        }
    }
}

TEST_F(TimeTest, HitchIsClampedForGameTimeButNotRealTime) {
    auto* p = GameObject::Create("P")->AddComponent<Physics>();
    Step();
    world().Step(2.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime, Time::maximumDeltaTime);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 2.0f);
    // Unclamped, 2 seconds at 50 steps each would run 100 steps; a third of a second allows 16 or
    // 17.
    EXPECT_LE(p->steps, 17);  // at most the clamped third of a second
}

}  // namespace
