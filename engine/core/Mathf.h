/*
 * Small scalar helpers for clamping, interpolation, rounding, wrapping and angles, all inline and
 * without state. The wrapping helpers build on one another: the angle difference and the ping-pong
 * both fold their input through the repeat function first.
 */
#pragma once
#include <cmath>
#include <cstdint>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive subnormal float, not the rounding step around 1.
inline constexpr float Epsilon = 1.401298e-45f;

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends would divide by zero, so they give 0.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b) {
    float m = std::fmax(std::fabs(a), std::fabs(b));
    // The tolerance grows with the larger input. The fixed floor lets two zeros pass the strict
    // comparison.
    return std::fabs(b - a) < std::fmax(1e-6f * m, Epsilon * 8);
}
// Rounds half to even, as the game's rounding rules require.
inline float Round(float v) { return std::nearbyint(v); }
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
// Floor makes negatives wrap upward: Repeat(-30, 360) is -30 + 360 = 330. The clamp catches
// rounding past either end.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
inline float PingPong(float t, float length) {
    // With length 3, t = 4 stays 4 in the period of 6 and gives 3 - |4 - 3| = 2, already on the
    // way back.
    t = Repeat(t, length * 2);
    return length - std::fabs(t - length);
}
inline float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
inline float DeltaAngle(float a, float b) {
    float d = Repeat(b - a, 360.0f);
    // Picks the shorter way round: from 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes
    // -20.
    return d > 180.0f ? d - 360.0f : d;
}
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

}  // namespace engine::Mathf
