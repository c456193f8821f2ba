/*
 * Evaluates a Catmull-Rom curve by distance travelled rather than by knot index. Build samples the
 * curve into a cumulative length table, and the two conversion functions read that table to go
 * between normalized distance and curve parameter. Position, tangent and nearest-point queries
 * work through those conversions. The container wraps them with its transform, and the follower
 * advances a normalized time each update and then places its object through the container.
 */
#include "engine/render/Spline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace engine {

int Spline::SegmentCount() const {
    int n = static_cast<int>(knots.size());
    if (n < 2) return 0;
    return closed ? n : n - 1;
}

// Whole values of u are knots. With 4 open knots, u = 3 is capped to segment 2 with f = 1, which
// lands exactly on the last knot.
Vector3 Spline::AtParameter(float u) const {
    int n = static_cast<int>(knots.size());
    if (n == 0) return {};
    if (n == 1) return knots[0];
    int segs = SegmentCount();
    u = std::clamp(u, 0.0f, static_cast<float>(segs));
    int i = std::min(static_cast<int>(std::floor(u)), segs - 1);
    float f = u - static_cast<float>(i);
    auto at = [&](int k) {
        if (closed) return knots[static_cast<size_t>(((k % n) + n) % n)];
        return knots[static_cast<size_t>(std::clamp(k, 0, n - 1))];
    };
    Vector3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    // Open ends have no outer neighbour, so one is mirrored through the end knot. With just two
    // knots all four points are evenly spaced and the curve is a straight line.
    if (!closed && i == 0) p0 = p1 + (p1 - p2);
    if (!closed && i + 2 > n - 1) p3 = p2 + (p2 - p1);
    float f2 = f * f, f3 = f2 * f;
    // Uniform Catmull-Rom.
    return (p1 * 2.0f + (p2 - p0) * f + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * f2 + (p1 * 3.0f - p0 - p2 * 3.0f + p3) * f3) * 0.5f;
}

// The knots are public and may change at any time, so each call compares them with the copy the
// table was built from. Callers rule out zero segments first, so the table they read has at least
// 17 entries.
void Spline::Build() const {
    if (builtFrom == knots && builtClosed == closed && !table.empty()) return;
    builtFrom = knots;
    builtClosed = closed;
    int segs = SegmentCount();
    table.assign(static_cast<size_t>(segs * kSteps + 1), 0.0f);
    Vector3 prev = AtParameter(0);
    for (int i = 1; i <= segs * kSteps; ++i) {
        Vector3 p = AtParameter(static_cast<float>(i) / kSteps);
        table[static_cast<size_t>(i)] = table[static_cast<size_t>(i - 1)] + Vector3::Distance(prev, p);
        prev = p;
    }
}

float Spline::GetLength() const {
    if (SegmentCount() == 0) return 0;
    Build();
    return table.back();
}

float Spline::NormalizedToParameter(float t) const {
    int segs = SegmentCount();
    if (segs == 0) return 0;
    Build();
    float total = table.back();
    // All the knots coincide, so there is no length to divide by.
    if (total <= 0) return t * static_cast<float>(segs);
    float d = std::clamp(t, 0.0f, 1.0f) * total;
    // Finds the first entry at or beyond d, then interpolates from the one before. For entries 0,
    // 2, 6 and d = 3, i is 2 and f is 0.25, giving u = 1.25 / 16. The minimum of 1 keeps i - 1
    // valid when d is 0.
    auto it = std::lower_bound(table.begin(), table.end(), d);
    size_t i = static_cast<size_t>(std::max<std::ptrdiff_t>(1, it - table.begin()));
    if (i >= table.size()) return static_cast<float>(segs);
    float a = table[i - 1], b = table[i];
    float f = b > a ? (d - a) / (b - a) : 0;
    return (static_cast<float>(i - 1) + f) / kSteps;
}

float Spline::ParameterToNormalized(float u) const {
    int segs = SegmentCount();
    if (segs == 0) return 0;
    Build();
    float total = table.back();
    float x = std::clamp(u, 0.0f, static_cast<float>(segs)) * kSteps;
    // At the curve's end x equals the last index, so i stops one short and f becomes 1, keeping i
    // + 1 in range.
    size_t i = std::min(static_cast<size_t>(x), table.size() - 2);
    float f = x - static_cast<float>(i);
    float d = table[i] + (table[i + 1] - table[i]) * f;
    return total > 0 ? d / total : u / static_cast<float>(segs);
}

static float WrapOrClamp(float t, bool closed) {
    if (closed) {
        t = t - std::floor(t);
        return t;
    }
    return std::clamp(t, 0.0f, 1.0f);
}

Vector3 Spline::EvaluatePosition(float t) const {
    // Whole turns map to the end of the loop instead of wrapping to 0; both are the first knot.
    if (closed && t >= 1 && t == std::floor(t)) t = 1;
    else t = WrapOrClamp(t, closed);
    return AtParameter(NormalizedToParameter(t));
}

// Slope per unit of u from two nearby points, one-sided at the ends of the parameter range. The
// result isn't normalized.
Vector3 Spline::EvaluateTangent(float t) const {
    float u = NormalizedToParameter(WrapOrClamp(t, closed));
    float segs = static_cast<float>(SegmentCount());
    float a = std::max(0.0f, u - 0.01f), b = std::min(segs, u + 0.01f);
    if (b <= a) return {};
    return (AtParameter(b) - AtParameter(a)) / (b - a);
}

float Spline::GetNearestPoint(Vector3 point, Vector3& nearest, float& t, int resolution, int iterations) const {
    int segs = SegmentCount();
    if (segs == 0) {
        nearest = knots.empty() ? Vector3{} : knots[0];
        t = 0;
        return Vector3::Distance(point, nearest);
    }
    resolution = std::max(1, resolution);
    int samples = segs * resolution;
    float step = 1.0f / static_cast<float>(resolution);
    float bestU = 0, bestD = Vector3::Distance(point, AtParameter(0));
    for (int i = 1; i <= samples; ++i) {
        float u = static_cast<float>(i) * step;
        float d = Vector3::Distance(point, AtParameter(u));
        if (d < bestD) { bestD = d; bestU = u; }
    }
    // Refine around the best sample, a finer comb each time.
    for (int it = 0; it < iterations; ++it) {
        // Each pass divides the spacing by the resolution: at 4, 0.25 becomes 0.0625. The window
        // stops at the parameter limits, even on a closed spline.
        float lo = std::max(0.0f, bestU - step), hi = std::min(static_cast<float>(segs), bestU + step);
        float fine = (hi - lo) / static_cast<float>(resolution * 2);
        if (fine <= 0) break;
        for (int i = 0; i <= resolution * 2; ++i) {
            float u = lo + fine * static_cast<float>(i);
            float d = Vector3::Distance(point, AtParameter(u));
            if (d < bestD) { bestD = d; bestU = u; }
        }
        step = fine;
    }
    nearest = AtParameter(bestU);
    t = ParameterToNormalized(bestU);
    return bestD;
}

Vector3 SplineContainer::EvaluatePosition(float t) const { return transform()->TransformPoint(spline.EvaluatePosition(t)); }

Vector3 SplineContainer::EvaluateTangent(float t) const { return transform()->TransformDirection(spline.EvaluateTangent(t)); }

float SplineContainer::CalculateLength() const {
    Vector3 s = transform()->lossyScale();
    // Rotation and translation keep lengths, so the cached table serves. Any other scale needs the
    // knots measured in world space, in a temporary spline rebuilt on every call.
    if (s == Vector3::one()) return spline.GetLength();
    Spline world(spline.knots, spline.closed);
    for (auto& k : world.knots) k = transform()->TransformPoint(k);
    return world.GetLength();
}

float SplineContainer::GetNearestPoint(Vector3 worldPoint, Vector3& nearest, float& t, int resolution, int iterations) const {
    Vector3 local = transform()->InverseTransformPoint(worldPoint);
    Vector3 n;
    spline.GetNearestPoint(local, n, t, resolution, iterations);
    nearest = transform()->TransformPoint(n);
    // Measured again in world space, because the local distance ignores scale.
    return Vector3::Distance(worldPoint, nearest);
}

void SplineFollower::Apply() {
    SplineContainer* c = container.Get();
    if (!c) return;
    transform()->SetPosition(c->EvaluatePosition(normalizedTime));
    if (alignToTangent) {
        Vector3 tan = c->EvaluateTangent(normalizedTime);
        // A near-zero tangent gives no direction, so the current rotation stays.
        if (tan.sqrMagnitude() > 1e-8f) transform()->SetRotation(Quaternion::LookRotation(tan));
    }
}

void SplineFollower::Update() {
    if (!playing) return;
    float dt = useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    if (duration > 0) normalizedTime += dt / duration;
    else normalizedTime = 1;
    if (normalizedTime >= 1) {
        // Looping keeps the overshoot, so 1.2 continues at 0.2. Otherwise time is pinned to 1
        // before Apply, so the last update lands on the end.
        if (loop) normalizedTime -= std::floor(normalizedTime);
        else {
            normalizedTime = 1;
            playing = false;
        }
    }
    Apply();
}

}  // namespace engine
