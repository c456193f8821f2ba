#pragma once
// Fourteen easing curves by ease type, for code that drives a value by hand
// (the camera's extension). 32-bit float throughout; nothing clamps t.
#include <map>

namespace game {

class Easing {
public:
    enum class EaseType {
        InSine = 0, OutSine = 1, InQuad = 2, OutQuad = 3, InCubic = 4, OutCubic = 5, InQuart = 6, OutQuart = 7,
        InCirc = 8, OutCirc = 9, InBack = 10, OutBack = 11, InBounce = 12, OutBounce = 13,
    };
    using EaseTypeDelegate = float (*)(float);

    // Filled on first use, one entry per type.
    static const std::map<EaseType, EaseTypeDelegate>& EaseTypeDictionary();
    // The function of `key`; throws std::out_of_range for a value outside 0..13.
    static EaseTypeDelegate FindEaseType(EaseType key);

    static float easeInSine(float t);
    static float easeOutSine(float t);
    static float easeInQuad(float t);
    static float easeOutQuad(float t);
    static float easeInCubic(float t);
    static float easeOutCubic(float t);
    static float easeInQuart(float t);
    static float easeOutQuart(float t);
    static float easeInCirc(float t);
    static float easeOutCirc(float t);
    static float easeInBack(float t);
    static float easeOutBack(float t);
    static float easeInBounce(float t);
    static float easeOutBounce(float t);
};

}  // namespace game
