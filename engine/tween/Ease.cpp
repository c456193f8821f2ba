/*
 * Turns a normalised time into an eased fraction with one closed formula per curve, and gives each
 * curve a printable name. Nothing is stored between calls, so a result depends only on the
 * arguments. The in-out curves join two half-size pieces that meet at 0.5, and the bounce and
 * flash families share the two helpers below. Times are expected within 0..1; the circular curves
 * take square roots that turn into NaN far enough outside it.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas of equal curvature, each shifted so that it meets its neighbour at 1. At t =
// 1/2.75 the first gives 7.5625 / 7.5625 = 1, and the second gives 0.25 + 0.75 = 1. The constants
// therefore belong together: changing one opens a gap at a join.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Flash eases: the value swings back and forth `steps` times while decaying.
float FlashEase(float t, float steps, int mode) {
    // The time is cut into equal steps; odd steps rise from 0 to 1 and even ones fall back. With 4
    // steps, t = 0.3 lies in step 2 at frac 0.2, so the plain value is 0.8. An even count ends at
    // 0 and an odd one at 1.
    float stepDur = 1.0f / (steps <= 0 ? 1.0f : steps);
    int step = static_cast<int>(std::ceil(t / stepDur));
    // t = 0 rounds up to step 0, which would count as a falling step and start at 1.
    if (step < 1) step = 1;
    float stepT = t - stepDur * static_cast<float>(step - 1);
    float frac = stepT / stepDur;
    bool rising = (step % 2) == 1;
    float v = rising ? frac : 1.0f - frac;
    switch (mode) {
        case 1: v = v * v; break;            // in
        case 2: v = 1 - (1 - v) * (1 - v); break;  // out
        case 3: v = v < 0.5f ? 2 * v * v : 1 - 2 * (1 - v) * (1 - v); break;
        default: break;
    }
    return v;
}
}  // namespace

float EvaluateEase(Ease ease, float t, EaseParams p) {
    // One parameter with two uses: the back curves read it as overshoot, the flash curves as their
    // number of steps.
    const float s = p.overshoot;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad: return t * t;
        // Unset and Custom have no formula of their own here and share out-quad.
        // TweenCore::EvalEase deals with a custom function, and with unset sequences, before it
        // calls this.
        case Ease::Unset:
        case Ease::Custom:
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: { float u = t - 1.0f; return u * u * u + 1.0f; }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // The second half is the same cubic turned around the end point: t = 0.5 gives u = -1
            // and 0.5, the value at which the first half stops.
            float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: { float u = t - 1.0f; return 1.0f - u * u * u * u; }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            float u = t - 1.0f;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: { float u = t - 1.0f; return u * u * u * u * u + 1.0f; }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u * u * u + 1.0f;
        }
        // The power never reaches 0 (at t = 0 it is still about 0.001), so the end is pinned to
        // make the tween start exactly on its start value.
        case Ease::InExpo: return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo: return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t == 0.0f || t == 1.0f) return t;
            if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
            return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: { float u = t - 1.0f; return std::sqrt(1.0f - u * u); }
        case Ease::InOutCirc:
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
            { float u = 2.0f * t - 2.0f; return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f); }
        case Ease::InElastic: {
            if (t == 0.0f || t == 1.0f) return t;
            float period = p.period > 0 ? p.period : 0.3f;
            // A quarter period of phase shift puts the sine at -1 where the decay factor is 1, so
            // the curve lands on its end value without a jump.
            float sh = period / 4.0f;
            float u = t - 1.0f;
            return -(std::pow(2.0f, 10.0f * u) * std::sin((u - sh) * kTwoPi / period));
        }
        case Ease::OutElastic: {
            if (t == 0.0f || t == 1.0f) return t;
            float period = p.period > 0 ? p.period : 0.3f;
            float sh = period / 4.0f;
            return std::pow(2.0f, -10.0f * t) * std::sin((t - sh) * kTwoPi / period) + 1.0f;
        }
        case Ease::InOutElastic: {
            if (t == 0.0f || t == 1.0f) return t;
            // A longer standard period than the one-sided curves use, unless the caller sets one.
            float period = p.period > 0 ? p.period : 0.45f;
            float sh = period / 4.0f;
            float u = 2.0f * t - 1.0f;
            if (u < 0) return -0.5f * std::pow(2.0f, 10.0f * u) * std::sin((u - sh) * kTwoPi / period);
            return std::pow(2.0f, -10.0f * u) * std::sin((u - sh) * kTwoPi / period) * 0.5f + 1.0f;
        }
        // Dips below 0 before rising; with the default overshoot the lowest point is about -0.1,
        // near t = 0.42.
        case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: { float u = t - 1.0f; return u * u * ((s + 1.0f) * u + s) + 1.0f; }
        case Ease::InOutBack: {
            // Each half is drawn at half height, which would halve the dip as well. The larger
            // factor brings it back to about 0.1 at the default overshoot.
            float s2 = s * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((s2 + 1.0f) * u - s2));
            u -= 2.0f;
            return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
        }
        // The in curve is the out curve reversed in both time and value.
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs a whole bounce at half height: t = 0.25 gives (1 - OutBounce(0.5)) *
            // 0.5 = (1 - 0.765625) * 0.5, about 0.117.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : OutBounce(2.0f * t - 1.0f) * 0.5f + 0.5f;
        case Ease::Flash: return FlashEase(t, s, 0);
        case Ease::InFlash: return FlashEase(t, s, 1);
        case Ease::OutFlash: return FlashEase(t, s, 2);
        case Ease::InOutFlash: return FlashEase(t, s, 3);
    }
    return t;
}

// Returns string literals, so the pointer stays valid and must not be freed. A new enumerator
// needs a case here, or it prints as "?".
const char* EaseName(Ease ease) {
    switch (ease) {
        case Ease::Unset: return "Unset";
        case Ease::Linear: return "Linear";
        case Ease::InSine: return "InSine";
        case Ease::OutSine: return "OutSine";
        case Ease::InOutSine: return "InOutSine";
        case Ease::InQuad: return "InQuad";
        case Ease::OutQuad: return "OutQuad";
        case Ease::InOutQuad: return "InOutQuad";
        case Ease::InCubic: return "InCubic";
        case Ease::OutCubic: return "OutCubic";
        case Ease::InOutCubic: return "InOutCubic";
        case Ease::InQuart: return "InQuart";
        case Ease::OutQuart: return "OutQuart";
        case Ease::InOutQuart: return "InOutQuart";
        case Ease::InQuint: return "InQuint";
        case Ease::OutQuint: return "OutQuint";
        case Ease::InOutQuint: return "InOutQuint";
        case Ease::InExpo: return "InExpo";
        case Ease::OutExpo: return "OutExpo";
        case Ease::InOutExpo: return "InOutExpo";
        case Ease::InCirc: return "InCirc";
        case Ease::OutCirc: return "OutCirc";
        case Ease::InOutCirc: return "InOutCirc";
        case Ease::InElastic: return "InElastic";
        case Ease::OutElastic: return "OutElastic";
        case Ease::InOutElastic: return "InOutElastic";
        case Ease::InBack: return "InBack";
        case Ease::OutBack: return "OutBack";
        case Ease::InOutBack: return "InOutBack";
        case Ease::InBounce: return "InBounce";
        case Ease::OutBounce: return "OutBounce";
        case Ease::InOutBounce: return "InOutBounce";
        case Ease::Flash: return "Flash";
        case Ease::InFlash: return "InFlash";
        case Ease::OutFlash: return "OutFlash";
        case Ease::InOutFlash: return "InOutFlash";
        case Ease::Custom: return "Custom";
    }
    return "?";
}

}  // namespace engine
