#pragma once
// Particles as simple quads: a burst or a stream of coloured squares that
// move, shrink and fade. Particles draw from their own generator, never from
// the global one, so effects cannot change a floor.
#include <vector>

#include "engine/particles/ParticleCore.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class ParticleSystem : public Renderer {
public:
    using Particle = ParticleCore::Particle<Vector3>;
    // A random colour between two colours (equal: one colour).
    struct ColorRange {
        Color min = Color::white(), max = Color::white();
        ColorRange() = default;
        ColorRange(Color c) : min(c), max(c) {}
        ColorRange(Color a, Color b) : min(a), max(b) {}
    };

    // Main module.
    float duration = 1;
    bool loop = true;
    bool playOnAwake = true;  // honoured at Start, so code may change it first
    float startDelay = 0;
    float startLifetime = 1;
    float startSpeed = 2;
    float startSize = 0.2f;
    ColorRange startColor;
    float gravity = 0;         // world units per second squared, downwards in z
    float simulationSpeed = 1;
    int maxParticles = 500;
    bool useUnscaledTime = false;
    // Emission.
    using Emission = ParticleCore::Emission;
    Emission emission;
    // Spawn shape: a disc of this radius on the ground plane.
    float shapeRadius = 0.1f;
    Sprite sprite;             // empty: plain squares

    void Play();
    // Stops emitting; live particles finish unless `clear`.
    void Stop(bool clear = false);
    void Pause() { paused = true; }
    void Clear() { live.clear(); }
    void Emit(int n);
    bool isPlaying() const { return core.isPlaying(); }
    bool isEmitting() const { return core.isPlaying() && emission.enabled && core.delayLeft() <= 0 && !paused; }
    bool isPaused() const { return paused; }
    int particleCount() const { return static_cast<int>(live.size()); }
    const std::vector<Particle>& Particles() const { return live; }

    // Advances by `dt` seconds (scaled by simulationSpeed). Update calls it.
    void Simulate(float dt);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    ParticleCore core;
    std::vector<Particle> live;
    bool paused = false;
    bool told = false;  // Play or Stop was called before Start
};

}  // namespace engine
