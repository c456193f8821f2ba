/*
 * Runs ParticleCore with fixed seeds and compares the particles with recorded figures. Simulate
 * plays one effect in either space: each step ages the live particles, asks the core how many are
 * due and emits them. The canvas and world runs share the settings and differ only in how a 2D
 * draw is placed and which axis gravity pulls along. Further tests cover the zero seed, a due
 * count beyond int and the fade curve.
 */
#include <gtest/gtest.h>

#include <climits>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/particles/ParticleCore.h"

using namespace engine;

namespace {

// The table below fills this by position, so the order of the fields matters.
struct Settings {
    const char* name;
    float startDelay, duration;
    bool loop;
    int burstCount;
    float rateOverTime;
    int maxParticles;
    float lifetime, speed, gravity, shapeRadius;
    int steps;
    float dt;
};

// One effect's step as the canvas and the world drive it, from seed 12345.
// The world's emitter stands at (1, 2, 3) and its gravity pulls along z.
template <class V>
std::vector<ParticleCore::Particle<V>> Simulate(const Settings& s, float V::*down, V origin = {}) {
    ParticleCore core;
    core.Seed(12345);
    ParticleCore::Emission emission{true, s.rateOverTime, s.burstCount};
    ParticleCore::Launch launch{s.maxParticles, s.shapeRadius, s.speed, 1, s.lifetime, Color{1, 0, 0, 1}, Color{0, 0, 1, 1}};
    std::vector<ParticleCore::Particle<V>> live;
    constexpr bool world = std::is_same_v<V, Vector3>;
    auto toSpace = [](Vector2 d) {
        // The branches return different types, so the choice has to be made at compile time.
        if constexpr (world) return Vector3{d.x, 0, d.y};
        else return d;
    };
    auto place = [&](V offset) {
        if constexpr (world) return origin + offset;
        else return offset;  // canvas particles live around the pivot
    };
    // Starts the clock with its delay, so it must come before the first Advance.
    core.Play(s.startDelay);
    for (int i = 0; i < s.steps; ++i) {
        // Ageing comes before emitting, so particles born in this step have not moved yet. The
        // delayed case shows it: its last particle is still exactly at the emitter.
        ParticleCore::Age(live, s.dt, s.gravity, down);
        core.Emit(live, core.Advance(s.dt, s.duration, s.loop, emission), launch, toSpace, place);
    }
    return live;
}

// Checks both ends of the list as well as its size, so the order of the particles is fixed too.
struct Expected {
    size_t count;
    Vector2 first, last;  // 2D positions
    Vector3 firstWorld, lastWorld;
};

// Figures taken from the effects before they shared this step: the same
// seed and settings must keep giving the same particles in both spaces.
TEST(ParticleCoreTest, FixedSeedGivesTheSameParticlesInTheCanvasAndTheWorld) {
    // The counts follow from the steps. With a delay of 0.25 s, 16 of the 40 steps pass first, and
    // the other 24 emit one particle each at 64 per second. In the cycle case bursts come every 16
    // steps and live 6.4 steps, so after 34 only the third burst's 3 remain.
    const std::pair<Settings, Expected> cases[] = {
        {{"burst falls", 0, 1, false, 6, 0, 100, 1, 2, 9.8f, 0.5f, 10, 1 / 64.f},
         {6, {0.10032507f, -0.694718957f}, {-0.115110628f, 0.234126598f}, {1.10032487f, 2, 2.30528092f}, {0.884889424f, 2, 3.23412657f}}},
        {{"rate after a delay", 0.25f, 1, true, 0, 64, 100, 10, 1, 0, 0, 40, 1 / 64.f},
         {24, {0.0605381355f, -0.354239404f}, {0, 0}, {1.06053925f, 2, 2.64576316f}, {1, 2, 3}}},
        {{"rate held at the cap", 0, 1, true, 0, 1000, 25, 10, 1, 0, 0, 32, 1 / 64.f},
         {25, {0.0815949067f, -0.477453172f}, {0.194418132f, 0.426530272f}, {1.08159637f, 2, 2.52255034f}, {1.19441724f, 2, 3.42652845f}}},
        {{"a burst each cycle", 0, 0.25f, true, 3, 0, 100, 0.1f, 1, 0, 0, 34, 1 / 64.f},
         {3, {0.0113230124f, 0.0107670808f}, {-0.00449811528f, -0.0149635421f}, {1.01132298f, 2, 3.01076698f}, {0.995501876f, 2, 2.98503637f}}},
        {{"burst and rate, rising", 0.1f, 0.5f, true, 2, 20, 100, 0.3f, 3, -4, 1, 50, 0.02f},
         {6, {-0.95577234f, -0.870272934f}, {-0.978946149f, -0.13613683f}, {0.0442274474f, 2, 2.12972713f}, {0.0210538246f, 2, 2.86386323f}}},
    };
    for (const auto& [s, want] : cases) {
        SCOPED_TRACE(s.name);
        auto flat = Simulate<Vector2>(s, &Vector2::y);
        ASSERT_EQ(flat.size(), want.count);
        EXPECT_FLOAT_EQ(flat.front().position.x, want.first.x);
        EXPECT_FLOAT_EQ(flat.front().position.y, want.first.y);
        EXPECT_FLOAT_EQ(flat.back().position.x, want.last.x);
        EXPECT_FLOAT_EQ(flat.back().position.y, want.last.y);
        // World figures are recorded separately because adding the emitter's position changes the
        // rounding: 0.10032507 becomes 1.10032487. Height stays at 2, as 2D y maps to z.
        auto world = Simulate<Vector3>(s, &Vector3::z, Vector3{1, 2, 3});
        ASSERT_EQ(world.size(), want.count);
        for (auto [got, exp] : {std::pair{world.front().position, want.firstWorld}, std::pair{world.back().position, want.lastWorld}}) {
            EXPECT_FLOAT_EQ(got.x, exp.x);
            EXPECT_FLOAT_EQ(got.y, exp.y);
            EXPECT_FLOAT_EQ(got.z, exp.z);
        }
    }
}

TEST(ParticleCoreTest, ZeroSeedStillDrawsAndAHugeDueCountDoesNotOverflow) {
    ParticleCore core;
    core.Seed(0);
    float a = core.NextFloat(), b = core.NextFloat();
    EXPECT_NE(a, b) << "a zero state would draw zeros for ever";
    core.Play(0);
    // A billion from the rate plus a burst of INT_MAX exceeds int, so the sum has to stop at
    // INT_MAX and not wrap.
    EXPECT_EQ(core.Advance(1, 10, true, {true, 1e9f, INT_MAX}), INT_MAX);
}

TEST(ParticleCoreTest, FadeHoldsThenFadesOverTheLastPartOfTheLife) {
    EXPECT_EQ(ParticleCore::Fade(0, 1), 1);
    EXPECT_EQ(ParticleCore::Fade(0.7f, 1), 1);
    // The fade runs from 0.7 to 1 of the life, so 0.85 is halfway: 0.15 / 0.3 = 0.5.
    EXPECT_NEAR(ParticleCore::Fade(0.85f, 1), 0.5f, 1e-5f);
    EXPECT_EQ(ParticleCore::Fade(0, 0), 0) << "a lifeless particle draws nothing";
}

}  // namespace
