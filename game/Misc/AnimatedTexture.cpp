/*
 * Runs a looping timer and writes the row offset for its progress into the mesh's material,
 * leaving the other three components of the vector as they were.
 */
#include "game/Misc/AnimatedTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace game {

// With 4 stages, p = 0.3 gives (floor(2.8) + 1) / 4 = 0.75 and p = 1 gives 0.25. Zero or fewer
// stages return 0 to avoid the division.
float AnimatedTexture::OffsetAt(float p) const {
    if (stages <= 0) return 0;
    return (std::floor(stages * (1 - p)) + 1) / stages;
}

void AnimatedTexture::Update() {
    // Wrapping before the time is added lets the frame that reaches the end show p = 1; the
    // overshoot is dropped.
    if (time >= length) time = 0;
    time += engine::Time::deltaTime;
    const float p = length > 0 ? std::clamp(time / length, 0.0f, 1.0f) : 1.0f;
    if (!mesh) return;
    engine::Material& m = mesh->material();
    engine::Vector4 st = m.GetVector(OffsetProperty);
    m.SetVector(OffsetProperty, {st.x, st.y, st.z, OffsetAt(p)});
}

}  // namespace game
