#pragma once
// Cameras see the world from above: the view centres on the ground point the
// camera looks at (y = 0), screen up is the camera's up laid flat on the
// ground, and the visible height follows the field of view and the distance
// (or orthographicSize). Screen points are pixels from the bottom left.
#include <string>

#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {

class Transform;

class Camera : public Behaviour {
public:
    float fieldOfView = 60;       // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5;   // half the visible height
    Color backgroundColor{0.05f, 0.05f, 0.07f, 1};
    float depth = 0;
    // Output size in pixels; the backend writes it every frame.
    int pixelWidth = 1280;
    int pixelHeight = 720;
    // Post-processing switch (read by the backend; nothing to do headless).
    bool postProcessing = true;

    // The enabled camera tagged "MainCamera", else the first enabled camera.
    static Camera* main();

    struct View {
        Vector2 center;       // ground (x, z) at the middle of the screen
        Vector2 up{0, 1};     // unit ground direction that points up the screen
        float worldHeight = 10;
        float distance = 10;  // camera to the ground point
        int width = 1280, height = 720;
        float PixelsPerUnit() const { return worldHeight > 0 ? static_cast<float>(height) / worldHeight : 1.0f; }
        Vector2 right() const { return {up.y, -up.x}; }
    };
    View GetView() const;

    struct ScreenRay {
        Vector3 origin, direction;
        Vector3 GetPoint(float t) const { return origin + direction * t; }
    };
    // x, y in pixels from the bottom left; z = distance from the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // x, y from 0 to 1 across the view; z = distance from the camera.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // The ground point (y = 0) under a screen point.
    Vector3 ScreenToGroundPoint(Vector2 screen) const;
    // From the camera through the ground point under `screen`.
    ScreenRay ScreenPointToRay(Vector2 screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

// A virtual camera: follows a target at an offset with per-axis damping,
// optionally looks at a target, has its own field of view and a noise shake
// scaled by two gains. The brain on the real camera copies the live one.
class FollowCamera : public Behaviour {
public:
    Handle<Transform> follow;
    Handle<Transform> lookAt;
    Vector3 followOffset{0, 10, -7.5f};
    // Seconds to (nearly) catch up, per world axis; 0 snaps.
    Vector3 damping{1, 1, 1};
    float fieldOfView = 60;
    int priority = 10;
    // Noise: gains multiply the profile (world units, cycles per second).
    float amplitudeGain = 1;
    float frequencyGain = 1;
    Vector3 noiseAmplitude{0.35f, 0, 0.35f};
    float noiseFrequency = 1.5f;

    // Snap to the target on the next update instead of damping (teleports).
    bool previousStateIsValid = false;
    void OnTargetObjectWarped() { previousStateIsValid = false; }

    // Output of the last update: the pose with noise.
    Vector3 statePosition;
    Quaternion stateRotation;

    // One step of following (the brain calls it).
    void UpdateState(float dt);
    int64_t ActivationStamp() const { return activationStamp; }

    void OnEnable() override;
    void OnDisable() override;

private:
    double noiseTime = 0;
    int64_t activationStamp = 0;
};

// On the real camera: takes its pose and field of view from the live virtual
// camera (highest priority, ties to the one switched on last), cutting when
// the live one changes.
class CameraBrain : public Behaviour {
public:
    FollowCamera* ActiveVirtualCamera() const { return active.Get(); }
    void UpdateBrain(float dt);

private:
    Handle<FollowCamera> active;
};

}  // namespace engine
