#pragma once
// Splines: a smooth curve through knots (Catmull-Rom), evaluated by normalized
// distance along its length, with nearest-point queries; a container places
// one in its transform's space and a follower moves an object along it.
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {

class Spline {
public:
    std::vector<Vector3> knots;
    bool closed = false;

    Spline() = default;
    explicit Spline(std::vector<Vector3> points, bool isClosed = false) : knots(std::move(points)), closed(isClosed) {}

    // t in [0, 1] of the length (clamped; closed splines wrap).
    Vector3 EvaluatePosition(float t) const;
    Vector3 EvaluateTangent(float t) const;
    float GetLength() const;
    // Nearest point to `point`: `resolution` samples per segment, then
    // `iterations` refinements around the best one. Returns the distance.
    float GetNearestPoint(Vector3 point, Vector3& nearest, float& t, int resolution = 4, int iterations = 2) const;

private:
    int SegmentCount() const;
    // Position by curve parameter u in [0, segments].
    Vector3 AtParameter(float u) const;
    float ParameterToNormalized(float u) const;
    float NormalizedToParameter(float t) const;
    void Build() const;
    mutable std::vector<float> table;  // arc length at u = i / kSteps per segment
    mutable std::vector<Vector3> builtFrom;
    mutable bool builtClosed = false;
    static constexpr int kSteps = 16;
};

class SplineContainer : public Behaviour {
public:
    Spline spline;  // in the transform's local space
    Vector3 EvaluatePosition(float t) const;  // world space
    Vector3 EvaluateTangent(float t) const;   // world space
    float CalculateLength() const;
    // World-space nearest point; `t` is the normalized time.
    float GetNearestPoint(Vector3 worldPoint, Vector3& nearest, float& t, int resolution = 4, int iterations = 2) const;
};

// Moves its object along a container's spline over `duration` seconds.
class SplineFollower : public Behaviour {
public:
    Handle<SplineContainer> container;
    float duration = 1;
    float normalizedTime = 0;
    bool playOnAwake = false;
    bool loop = false;
    bool alignToTangent = false;
    bool useUnscaledTime = false;

    void Play() { playing = true; }
    void Pause() { playing = false; }
    // Back to the start; plays at once when `autoplay`.
    void Restart(bool autoplay) {
        normalizedTime = 0;
        playing = autoplay;
        Apply();
    }
    bool isPlaying() const { return playing; }
    float elapsedTime() const { return normalizedTime * duration; }
    // Moves the object to the current normalized time.
    void Apply();

    void Awake() override { playing = playOnAwake; }
    void Update() override;

private:
    bool playing = false;
};

}  // namespace engine
