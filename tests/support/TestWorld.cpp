/*
 * Puts the shared engine state back to a clean start before and after each test, and turns seconds
 * into whole frames.
 */
#include "support/TestWorld.h"

#include <cmath>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/StaticReset.h"

namespace testing_support {

TestWorld::TestWorld() : scripted(std::make_shared<engine::ScriptedRandomSource>()) {
    engine::World::Reset();
    engine::AssetRegistry::Reset();
    engine::ResetAllStatics();
    engine::Random::SetSource(scripted);
}

void TestWorld::LoadGameContent() {
    engine::ContentErrors errors;
    bool ok = engine::AssetRegistry::Get().LoadDirectory(QUELMIRE_CONTENT_DIR, errors);
    ASSERT_TRUE(ok) << errors.ToString();
}

TestWorld::~TestWorld() {
    engine::World::Reset();
    engine::AssetRegistry::Reset();
    engine::ResetAllStatics();
    engine::Random::Reset();
}

void TestWorld::Step(int frames, float delta) {
    for (int i = 0; i < frames; ++i) world().Step(delta);
}

void TestWorld::StepSeconds(float seconds, float delta) {
    // Rounds up so the full time passes: 0.51 s at 1/64 s is 32.64 and becomes 33 frames. The
    // small subtraction absorbs a rounding error that would add a frame.
    int frames = static_cast<int>(std::ceil(seconds / delta - 1e-6f));
    Step(frames, delta);
}

}  // namespace testing_support
