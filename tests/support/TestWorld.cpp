#include "support/TestWorld.h"

#include <cmath>

namespace testing_support {

TestWorld::TestWorld() : scripted(std::make_shared<engine::ScriptedRandomSource>()) {
    engine::World::Reset();
    engine::Random::SetSource(scripted);
}

TestWorld::~TestWorld() {
    engine::World::Reset();
    engine::Random::Reset();
}

void TestWorld::Step(int frames, float delta) {
    for (int i = 0; i < frames; ++i) world().Step(delta);
}

void TestWorld::StepSeconds(float seconds, float delta) {
    int frames = static_cast<int>(std::ceil(seconds / delta - 1e-6f));
    Step(frames, delta);
}

}  // namespace testing_support
