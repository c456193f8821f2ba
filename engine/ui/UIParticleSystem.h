#pragma once
// Particles drawn inside a canvas: squares (or a sprite) that leave the
// element's pivot, move in its own plane, shrink and fade, in canvas units.
// Each live particle is one image of the frame's draw list, clipped by the
// masks above like any other graphic. Disabled, it neither moves nor draws,
// so a hidden screen costs nothing. Draws from its own generator, never from
// the game's.
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/particles/ParticleCore.h"
#include "engine/ui/Graphic.h"

namespace engine {

class UIParticleSystem : public Graphic {
public:
    // Its position is from the pivot, in the element's units.
    using Particle = ParticleCore::Particle<Vector2>;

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
    using Emission = ParticleCore::Emission;
    Emission emission;
    float shapeRadius = 0;  // spawn disc around the pivot
    std::string sprite;     // empty: plain squares

    UIParticleSystem() { raycastTarget = false; }

    // A single burst of `count` particles each time it plays, over `length`
    // seconds, with room for all of them.
    void SetOneShot(int count, float length) {
        loop = false;
        duration = length;
        emission.rateOverTime = 0;
        emission.burstCount = count;
        maxParticles = count;
    }

    void Play();
    // Stops emitting; live particles finish unless `clear`.
    void Stop(bool clear = false);
    void Clear() { live.clear(); }
    void Emit(int n);
    bool isPlaying() const { return core.isPlaying(); }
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
    ParticleCore core;
    std::vector<Particle> live;
    bool told = false;  // Play or Stop came before Start
};

}  // namespace engine
