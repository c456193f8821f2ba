#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace engine {

void ParticleSystem::Awake() {
    // Own generator, seeded per instance: effects never draw from the game's.
    core.Seed(static_cast<uint32_t>(GetInstanceID()) * 2654435761u + 1u);
}

void ParticleSystem::Start() {
    if (playOnAwake && !told) Play();
}

void ParticleSystem::Play() {
    told = true;
    if (paused) {
        paused = false;
        return;
    }
    core.Play(startDelay);
}

void ParticleSystem::Stop(bool clear) {
    told = true;
    core.Stop();
    paused = false;
    if (clear) live.clear();
}

void ParticleSystem::Emit(int n) {
    // World particles leave from the emitter's place on the ground plane and then go their own way.
    Vector3 origin = transform()->position();
    ParticleCore::Launch launch{maxParticles, shapeRadius, startSpeed, startSize, startLifetime, startColor.min, startColor.max};
    core.Emit(
        live, n, launch, [](Vector2 dir) { return Vector3{dir.x, 0, dir.y}; },
        [origin](Vector3 offset) { return origin + offset; });
}

void ParticleSystem::Simulate(float dt) {
    if (paused) return;
    dt *= simulationSpeed;
    if (!(dt > 0)) return;
    ParticleCore::Age(live, dt, gravity, &Vector3::z);
    if (int due = core.Advance(dt, duration, loop, emission)) Emit(due);
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

}  // namespace engine
