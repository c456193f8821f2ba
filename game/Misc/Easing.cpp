/*
 * Holds easing curves as plain functions of t and a table from ease type to function pointer.
 * FindEaseType looks a curve up once, and the caller then calls the returned pointer directly with
 * its own progress value.
 */
#include "game/Misc/Easing.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace game {

namespace {
constexpr float kPi = 3.1415927f;
}

// The table lives until the program ends, so the returned reference stays valid. A new ease type
// needs an entry here, or FindEaseType throws for it.
const std::map<Easing::EaseType, Easing::EaseTypeDelegate>& Easing::EaseTypeDictionary() {
    static const std::map<EaseType, EaseTypeDelegate> table = {
        {EaseType::InSine, &easeInSine},     {EaseType::OutSine, &easeOutSine},   {EaseType::InQuad, &easeInQuad},
        {EaseType::OutQuad, &easeOutQuad},   {EaseType::InCubic, &easeInCubic},   {EaseType::OutCubic, &easeOutCubic},
        {EaseType::InQuart, &easeInQuart},   {EaseType::OutQuart, &easeOutQuart}, {EaseType::InCirc, &easeInCirc},
        {EaseType::OutCirc, &easeOutCirc},   {EaseType::InBack, &easeInBack},     {EaseType::OutBack, &easeOutBack},
        {EaseType::InBounce, &easeInBounce}, {EaseType::OutBounce, &easeOutBounce},
    };
    return table;
}

Easing::EaseTypeDelegate Easing::FindEaseType(EaseType key) {
    const auto& table = EaseTypeDictionary();
    auto it = table.find(key);
    if (it == table.end())
        throw std::out_of_range("The given ease type " + std::to_string(static_cast<int>(key)) + " was not present in the dictionary.");
    return it->second;
}

float Easing::easeInSine(float t) { return 1.0f - std::cos(t * kPi * 0.5f); }
float Easing::easeOutSine(float t) { return std::sin(t * kPi * 0.5f); }
float Easing::easeInQuad(float t) { return t * t; }
float Easing::easeOutQuad(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }
float Easing::easeInCubic(float t) { return t * t * t; }
float Easing::easeOutCubic(float t) { return 1.0f - std::pow(1.0f - t, 3.0f); }
float Easing::easeInQuart(float t) { return t * t * t * t; }
float Easing::easeOutQuart(float t) { return 1.0f - std::pow(1.0f - t, 4.0f); }
// The root needs t within -1..1; beyond that it is taken of a negative number and gives NaN.
// easeOutCirc has the same limit for t outside 0..2.
float Easing::easeInCirc(float t) { return 1.0f - std::sqrt(1.0f - t * t); }
float Easing::easeOutCirc(float t) { return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f)); }
// The coefficients differ by 1, so the curve ends at 1. It dips below 0 on the way: t = 0.5 gives
// about -0.088, and easeOutBack mirrors this with about 1.088. Users of either must accept values
// outside 0..1.
float Easing::easeInBack(float t) { return 2.70158f * t * t * t - 1.70158f * t * t; }
float Easing::easeOutBack(float t) {
    return 1.0f + 2.70158f * std::pow(t - 1.0f, 3.0f) + 1.70158f * std::pow(t - 1.0f, 2.0f);
}
// The out curve run backwards and flipped: t = 0.5 gives 1 - 0.765625 = 0.234375.
float Easing::easeInBounce(float t) { return 1.0f - easeOutBounce(1.0f - t); }
float Easing::easeOutBounce(float t) {
    const float n = 7.5625f;
    const float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        float u = t - 1.5f / d;
        return n * u * u + 0.75f;
    }
    if (t < 2.5f / d) {
        float u = t - 2.25f / d;
        return n * u * u + 0.9375f;
    }
    float u = t - 2.625f / d;
    return n * u * u + 0.984375f;
}

}  // namespace game
