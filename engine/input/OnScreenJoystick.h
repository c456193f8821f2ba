#pragma once
// An on-screen joystick driven by the touchscreen (the mouse on desktop).
// A touch that starts inside the activation area grabs the stick; dragging
// gives a direction of at most length 1 (up is +y), releasing centres it.
// Floating: the stick sits at `center`. Dynamic: it appears where the touch
// started.
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class OnScreenJoystick : public Behaviour {
public:
    // Screen fractions (0..1), origin at the bottom left like screen points.
    Rect activationArea{0.0f, 0.0f, 0.5f, 0.6f};
    Vector2 center{0.15f, 0.2f};
    bool dynamic = false;
    // Travel of the handle in pixels for a full push.
    float handleRange = 100.0f;
    // Directions shorter than this read as zero.
    float deadZone = 0.1f;

    // Read at any time; zero while untouched or disabled.
    Vector2 Direction() const;
    bool IsHeld() const;
    // Where the stick is drawn, in pixels.
    Vector2 CenterPixels() const;
};

}  // namespace engine
