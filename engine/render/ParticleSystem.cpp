#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace engine {

void ParticleSystem::Awake() {
    // Own generator, seeded per instance: effects never draw from the game's.
    rng = static_cast<uint32_t>(GetInstanceID()) * 2654435761u + 1u;
}

void ParticleSystem::Start() {
    if (playOnAwake && !told) Play();
}

float ParticleSystem::NextFloat() {
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    return static_cast<float>(rng >> 8) / 16777216.0f;
}

void ParticleSystem::Play() {
    told = true;
    if (paused) {
        paused = false;
        return;
    }
    if (playing) return;
    playing = true;
    delayLeft = startDelay;
    cycleTime = 0;
    emitAccumulator = 0;
    burstDone = false;
}

void ParticleSystem::Stop(bool clear) {
    told = true;
    playing = false;
    paused = false;
    if (clear) live.clear();
}

void ParticleSystem::Emit(int n) {
    Vector3 origin = transform()->position();
    for (int i = 0; i < n && static_cast<int>(live.size()) < maxParticles; ++i) {
        float angle = NextFloat() * 6.2831853f;
        float r = std::sqrt(NextFloat()) * shapeRadius;
        Vector3 dir{std::cos(angle), 0, std::sin(angle)};
        Particle p;
        p.position = origin + dir * r;
        p.velocity = dir * startSpeed;
        p.color = Color::Lerp(startColor.min, startColor.max, NextFloat());
        p.startSize = p.size = startSize;
        p.lifetime = startLifetime > 0 ? startLifetime : 0.0001f;
        live.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (paused) return;
    dt *= simulationSpeed;
    if (dt <= 0) return;
    // Age and move what is alive.
    size_t w = 0;
    for (size_t i = 0; i < live.size(); ++i) {
        Particle p = live[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity.z -= gravity * dt;
        p.position += p.velocity * dt;
        float t = p.age / p.lifetime;
        p.size = p.startSize * (1 - 0.5f * t);
        live[w++] = p;
    }
    live.resize(w);
    if (!playing) return;
    if (delayLeft > 0) {
        delayLeft -= dt;
        if (delayLeft > 0) return;
        dt = -delayLeft;
        delayLeft = 0;
    }
    if (!burstDone) {
        if (emission.enabled && emission.burstCount > 0) Emit(emission.burstCount);
        burstDone = true;
    }
    if (emission.enabled && emission.rateOverTime > 0) {
        emitAccumulator += dt * emission.rateOverTime;
        int n = static_cast<int>(emitAccumulator);
        emitAccumulator -= static_cast<float>(n);
        Emit(n);
    }
    cycleTime += dt;
    if (cycleTime >= duration) {
        if (loop) {
            cycleTime = std::fmod(cycleTime, duration > 0 ? duration : 1.0f);
            burstDone = false;
        } else {
            playing = false;
        }
    }
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

}  // namespace engine
