/*
 * Update picks the clock and Simulate ages the live particles, then launches those that
 * ParticleCore reports as due.
 */
#include "engine/ui/UIParticleSystem.h"

#include "engine/core/Time.h"

namespace engine {

void UIParticleSystem::Awake() {
    Graphic::Awake();
    // Unsigned arithmetic wraps, and the odd multiplier keeps different ids on different seeds;
    // the added 1 gives id 0 a non-zero seed.
    core.Seed(static_cast<uint32_t>(GetInstanceID()) * 2654435761u + 1u);
}

void UIParticleSystem::Start() {
    // An earlier Play or Stop wins over playOnAwake.
    if (playOnAwake && !told) Play();
}

void UIParticleSystem::Play() {
    told = true;
    core.Play(startDelay);
}

void UIParticleSystem::Stop(bool clear) {
    told = true;
    core.Stop();
    if (clear) live.clear();
}

void UIParticleSystem::Emit(int n) {
    ParticleCore::Launch launch{maxParticles, shapeRadius, startSpeed, startSize, startLifetime, startColorMin, startColorMax};
    core.Emit(live, n, launch, [](Vector2 dir) { return dir; }, [](Vector2 offset) { return offset; });
}

Color UIParticleSystem::DrawnColor(const Particle& p) {
    Color c = p.color;
    c.a *= ParticleCore::Fade(p.age, p.lifetime);
    return c;
}

void UIParticleSystem::Simulate(float dt) {
    dt *= simulationSpeed;
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0)) return;
    ParticleCore::Age(live, dt, gravity, &Vector2::y);
    // Emitting after ageing leaves new particles at their launch state for this step.
    if (int due = core.Advance(dt, duration, loop, emission)) Emit(due);
}

void UIParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

}  // namespace engine
