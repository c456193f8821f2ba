#pragma once
// Particles as simple quads: a burst or a stream of coloured squares that
// move, shrink and fade. Particles draw from their own generator, never from
// the global one, so effects cannot change a floor.
#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class ParticleSystem : public Renderer {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float size = 0;
        float startSize = 0;
        float lifetime = 0;
        float age = 0;
    };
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
    struct Emission {
        bool enabled = true;
        float rateOverTime = 10;
        int burstCount = 0;    // emitted at the start of each cycle
    } emission;
    // Spawn shape: a disc of this radius on the ground plane.
    float shapeRadius = 0.1f;
    Sprite sprite;             // empty: plain squares

    void Play();
    // Stops emitting; live particles finish unless `clear`.
    void Stop(bool clear = false);
    void Pause() { paused = true; }
    void Clear() { live.clear(); }
    void Emit(int n);
    bool isPlaying() const { return playing; }
    bool isEmitting() const { return playing && emission.enabled && delayLeft <= 0 && !paused; }
    bool isPaused() const { return paused; }
    int particleCount() const { return static_cast<int>(live.size()); }
    const std::vector<Particle>& Particles() const { return live; }

    // Advances by `dt` seconds (scaled by simulationSpeed). Update calls it.
    void Simulate(float dt);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    float NextFloat();
    std::vector<Particle> live;
    bool playing = false;
    bool paused = false;
    bool told = false;  // Play or Stop was called before Start
    float delayLeft = 0;
    float cycleTime = 0;
    float emitAccumulator = 0;
    bool burstDone = false;
    uint32_t rng = 0;
};

}  // namespace engine
