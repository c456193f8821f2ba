/*
 * Keeps keys sorted by time with no two at the same time, and evaluates by finding the pair around
 * a time and blending their values and tangents. Both searches are binary and depend on that
 * order, so keys must enter through AddKey, as the constructor and the factories do.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const auto& k : keys) AddKey(k);
}

int AnimationCurve::AddKey(Keyframe key) {
    auto it = std::lower_bound(keyList.begin(), keyList.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keyList.end() && it->time == key.time) {
        *it = key;
        return static_cast<int>(it - keyList.begin());
    }
    it = keyList.insert(it, key);
    return static_cast<int>(it - keyList.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keyList.erase(keyList.begin() + index);
}

float AnimationCurve::Evaluate(float time) const {
    if (keyList.empty()) return 0.0f;
    // Written as a negated test so that a NaN time also returns the first value.
    if (keyList.size() == 1 || !(time > keyList.front().time)) return keyList.front().value;
    if (time >= keyList.back().time) return keyList.back().value;
    // The first key strictly after time. The clamps above ensure that it and the key before it
    // both exist.
    auto it = std::upper_bound(keyList.begin(), keyList.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    // An infinite tangent makes a step (the value holds until the next key).
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    float s = (time - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Hermite weights: s = 0 gives a.value and s = 1 gives b.value. Tangents are slopes per unit
    // of time, hence the factor dt below.
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve{{t0, v0}};
    float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve{{t0, v0, 0, slope}, {t1, v1, slope, 0}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve{{t0, v0}};
    // Flat tangents at both ends reduce the blend to 3s² - 2s³, so a quarter of the time covers
    // about 0.16 of the way.
    return AnimationCurve{{t0, v0, 0, 0}, {t1, v1, 0, 0}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve{{t0, v, 0, 0}, {t1, v, 0, 0}};
}

}  // namespace engine
