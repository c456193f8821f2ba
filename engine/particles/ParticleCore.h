#pragma once
// The step every particle effect shares, in the canvas and in the world:
// ageing, gravity, start delay, the cycle's burst and the steady rate, all
// drawn from the effect's own generator, never from the game's. The effects
// keep their particles and say only which space a direction of the emission
// disc lies in and where a new particle starts.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

class ParticleCore {
public:
    template <class V>
    struct Particle {
        V position;
        V velocity;
        Color color;
        float size = 0;
        float startSize = 0;
        float lifetime = 0;
        float age = 0;
    };
    struct Emission {
        bool enabled = true;
        float rateOverTime = 10;
        int burstCount = 0;  // at the start of each cycle
    };
    // What a new particle starts with.
    struct Launch {
        int maxParticles = 0;
        float shapeRadius = 0;  // spawn disc around the emitter
        float startSpeed = 0;
        float startSize = 0;
        float startLifetime = 0;
        Color colorMin, colorMax;
    };

    // A zero state would draw zeros for ever.
    void Seed(uint32_t seed) { rng = seed ? seed : 1u; }
    float NextFloat();

    // Starts a cycle after `startDelay`; playing already, it carries on.
    void Play(float startDelay);
    void Stop() { playing = false; }
    bool isPlaying() const { return playing; }
    float delayLeft() const { return delay; }

    // Runs the cycle on by `dt` (already scaled, > 0): the delay, then the
    // cycle's burst, then the rate. Returns how many particles are due.
    int Advance(float dt, float duration, bool loop, const Emission& emission);

    // The colour's alpha factor: full, then fading over the last part of the life.
    static float Fade(float age, float lifetime) {
        float t = lifetime > 0 ? age / lifetime : 1;
        return t > 0.7f ? (1 - t) / 0.3f : 1.0f;
    }

    // Ages and moves the particles by `dt`, dropping the spent ones, in
    // place so the order stays. Gravity pulls `down` of the velocity lower.
    template <class V>
    static void Age(std::vector<Particle<V>>& live, float dt, float gravity, float V::*down) {
        size_t w = 0;
        for (size_t i = 0; i < live.size(); ++i) {
            Particle<V> p = live[i];
            p.age += dt;
            if (p.age >= p.lifetime) continue;
            p.velocity.*down -= gravity * dt;
            p.position += p.velocity * dt;
            p.size = p.startSize * (1 - 0.5f * (p.age / p.lifetime));
            live[w++] = p;
        }
        live.resize(w);
    }

    // Adds up to `n` particles, never past the cap. `toSpace` turns a
    // direction of the disc into the effect's space; `place` turns an offset
    // there into where the particle starts.
    template <class V, class ToSpace, class Place>
    void Emit(std::vector<Particle<V>>& live, int n, const Launch& launch, ToSpace toSpace, Place place) {
        for (int i = 0; i < n && static_cast<int>(live.size()) < launch.maxParticles; ++i) {
            float angle = NextFloat() * 6.2831853f;
            float r = std::sqrt(NextFloat()) * launch.shapeRadius;
            V dir = toSpace(Vector2{std::cos(angle), std::sin(angle)});
            Particle<V> p;
            p.position = place(dir * r);
            p.velocity = dir * launch.startSpeed;
            p.color = Color::Lerp(launch.colorMin, launch.colorMax, NextFloat());
            p.startSize = p.size = launch.startSize;
            p.lifetime = launch.startLifetime > 0 ? launch.startLifetime : 0.0001f;
            live.push_back(p);
        }
    }

private:
    uint32_t rng = 1;
    bool playing = false;
    float delay = 0;
    float cycleTime = 0;
    float emitAccumulator = 0;
    bool burstDone = false;
};

}  // namespace engine
