#pragma once
// Headless world for scene tests: a fresh world per test, frames at a fixed
// 1/64 s (keeps times exact), a manual real clock, a scripted random source
// and a captured log. Static state, the world and the asset registry start
// clean for every case.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"

namespace testing_support {

class TestWorld : public ::testing::Test {
public:
    static constexpr float kFrame = 1.0f / 64.0f;

    TestWorld();
    ~TestWorld() override;

    engine::World& world() { return engine::World::Get(); }
    engine::CaptureSink& log() { return *capture; }
    engine::ScriptedRandomSource& random() { return *scripted; }

    // Steps whole frames of `delta` real seconds each.
    void Step(int frames = 1, float delta = kFrame);
    // Steps until `seconds` of real time have passed.
    void StepSeconds(float seconds, float delta = kFrame);
    // Loads the game's real content/ folder into the asset registry; fails the
    // test on any content error.
    void LoadGameContent();

    // Moves the real clock without running a frame (a hitch).
    void AdvanceRealtime(double seconds) { engine::Time::realtimeSinceStartup += seconds; }

private:
    engine::ScopedLogCapture capture;
    std::shared_ptr<engine::ScriptedRandomSource> scripted;
};

}  // namespace testing_support
