/*
 * Remembers where a press began and, on its release, turns the distance moved into a direction for
 * the subscribers. The most recently woken detector is the shared instance.
 */
#include "game/UI/SwipeDetection.h"

#include <algorithm>
#include <cmath>

#include "engine/core/StaticReset.h"
#include "engine/input/InputAction.h"

namespace game {



void SwipeDetection::Awake() {
    if (position) position->Enable();
    if (press) press->Enable();
    instance = engine::Handle<SwipeDetection>(this);
}

engine::Vector2 SwipeDetection::Direction(engine::Vector2 from, engine::Vector2 to) const {
    engine::Vector2 d = to - from;
    // The axes are judged separately: with a resistance of 100, a move of (150, -40) gives (1, 0).
    auto axis = [this](float v) { return std::fabs(v) > swipeResistance ? std::clamp(v, -1.0f, 1.0f) : 0.0f; };
    return {axis(d.x), axis(d.y)};
}

void SwipeDetection::Update() {
    if (!press || !position) return;
    // Read before the release check, so a press and release within one frame measures no movement
    // and reports nothing.
    if (press->WasPressedThisFrame()) initialPos = position->ReadVector2();
    if (!press->WasReleasedThisFrame()) return;
    engine::Vector2 dir = Direction(initialPos, position->ReadVector2());
    if (SwipePerformed.HasSubscribers() && dir.sqrMagnitude() >= 1e-10f) SwipePerformed.Invoke(dir);
}

// A destroyed detector is no longer the scene's.
void SwipeDetection::OnDestroy() {
    SwipePerformed.Clear();
    // Cleared only if it still points here; a detector that woke later keeps its place.
    if (instance.Get() == this) instance = {};
}

}  // namespace game
