#pragma once
// Particles drawn inside a canvas: squares (or a sprite) that leave the
// element's pivot, move in its own plane, shrink and fade, in canvas units.
// Each live particle is one image of the frame's draw list, clipped by the
// masks above like any other graphic. Disabled, it neither moves nor draws,
// so a hidden screen costs nothing. Draws from its own generator, never from
// the game's.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/ui/Graphic.h"

namespace engine {

class UIParticleSystem : public Graphic {
public:
    struct Particle {
        Vector2 position;  // from the pivot, in the element's units
        Vector2 velocity;
        Color color;
        float size = 0;
        float startSize = 0;
        float lifetime = 0;
        float age = 0;
    };

    float duration = 1;
    bool loop = true;
    bool playOnAwake = true;  // honoured at Start, so code may change it first
    float startDelay = 0;
    float startLifetime = 1;
    float startSpeed = 100;  // units per second
    float startSize = 16;
    Color startColorMin = Color::white(), startColorMax = Color::white();
    float gravity = 0;  // units per second squared, downwards
    float simulationSpeed = 1;
    int maxParticles = 100;
    // Screens run while the game is paused.
    bool useUnscaledTime = true;
    struct Emission {
        bool enabled = true;
        float rateOverTime = 10;
        int burstCount = 0;  // at the start of each cycle
    } emission;
    float shapeRadius = 0;  // spawn disc around the pivot
    std::string sprite;     // empty: plain squares

    UIParticleSystem() { raycastTarget = false; }

    void Play();
    // Stops emitting; live particles finish unless `clear`.
    void Stop(bool clear = false);
    void Clear() { live.clear(); }
    void Emit(int n);
    bool isPlaying() const { return playing; }
    int particleCount() const { return static_cast<int>(live.size()); }
    const std::vector<Particle>& Particles() const { return live; }
    // The colour a particle is drawn in: its own, faded over the last part of its life.
    static Color DrawnColor(const Particle& p);

    // Advances by `dt` seconds (scaled by simulationSpeed). Update calls it.
    void Simulate(float dt);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    float NextFloat();
    std::vector<Particle> live;
    bool playing = false;
    bool told = false;  // Play or Stop came before Start
    float delayLeft = 0;
    float cycleTime = 0;
    float emitAccumulator = 0;
    bool burstDone = false;
    uint32_t rng = 1;
};

}  // namespace engine
