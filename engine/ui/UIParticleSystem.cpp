#include "engine/ui/UIParticleSystem.h"

#include <cmath>

#include "engine/core/Time.h"

namespace engine {

void UIParticleSystem::Awake() {
    Graphic::Awake();
    rng = static_cast<uint32_t>(GetInstanceID()) * 2654435761u + 1u;
    if (rng == 0) rng = 1;
}

void UIParticleSystem::Start() {
    if (playOnAwake && !told) Play();
}

float UIParticleSystem::NextFloat() {
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    return static_cast<float>(rng >> 8) / 16777216.0f;
}

void UIParticleSystem::Play() {
    told = true;
    if (playing) return;
    playing = true;
    delayLeft = startDelay;
    cycleTime = 0;
    emitAccumulator = 0;
    burstDone = false;
}

void UIParticleSystem::Stop(bool clear) {
    told = true;
    playing = false;
    if (clear) live.clear();
}

void UIParticleSystem::Emit(int n) {
    for (int i = 0; i < n && static_cast<int>(live.size()) < maxParticles; ++i) {
        float angle = NextFloat() * 6.2831853f;
        float r = std::sqrt(NextFloat()) * shapeRadius;
        Vector2 dir{std::cos(angle), std::sin(angle)};
        Particle p;
        p.position = dir * r;
        p.velocity = dir * startSpeed;
        p.color = Color::Lerp(startColorMin, startColorMax, NextFloat());
        p.startSize = p.size = startSize;
        p.lifetime = startLifetime > 0 ? startLifetime : 0.0001f;
        live.push_back(p);
    }
}

Color UIParticleSystem::DrawnColor(const Particle& p) {
    float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
    Color c = p.color;
    c.a *= t > 0.7f ? (1 - t) / 0.3f : 1.0f;
    return c;
}

void UIParticleSystem::Simulate(float dt) {
    dt *= simulationSpeed;
    if (!(dt > 0)) return;
    size_t w = 0;
    for (size_t i = 0; i < live.size(); ++i) {
        Particle p = live[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        p.size = p.startSize * (1 - 0.5f * (p.age / p.lifetime));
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

void UIParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

}  // namespace engine
