/*
 * Times particle emission and supplies its random numbers. Play arms a cycle, and each Advance
 * uses up the start delay, then adds the burst and the steady rate to the count it returns.
 */
#include "engine/particles/ParticleCore.h"

#include <algorithm>
#include <climits>

namespace engine {

float ParticleCore::NextFloat() {
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    // The top 24 bits over 2^24: a float holds these exactly, so the result stays below 1.
    return static_cast<float>(rng >> 8) / 16777216.0f;
}

void ParticleCore::Play(float startDelay) {
    if (playing) return;
    playing = true;
    delay = startDelay;
    cycleTime = 0;
    emitAccumulator = 0;
    burstDone = false;
}

int ParticleCore::Advance(float dt, float duration, bool loop, const Emission& emission) {
    if (!playing) return 0;
    if (delay > 0) {
        delay -= dt;
        if (delay > 0) return 0;
        // Time past the delay still counts: a delay of 0.1 with dt 0.25 leaves 0.15 to emit in.
        dt = -delay;
        delay = 0;
    }
    long long due = 0;
    if (!burstDone) {
        if (emission.enabled && emission.burstCount > 0) due += emission.burstCount;
        burstDone = true;
    }
    if (emission.enabled && emission.rateOverTime > 0) {
        emitAccumulator += dt * emission.rateOverTime;
        int n = static_cast<int>(emitAccumulator);
        // The fraction carries over: 2.5 due emits 2 and keeps 0.5.
        emitAccumulator -= static_cast<float>(n);
        due += n;
    }
    cycleTime += dt;
    if (cycleTime >= duration) {
        if (loop) {
            cycleTime = std::fmod(cycleTime, duration > 0 ? duration : 1.0f);
            // The next cycle's burst comes out at the next Advance.
            burstDone = false;
        } else {
            playing = false;
        }
    }
    return static_cast<int>(std::min<long long>(due, INT_MAX));
}

}  // namespace engine
