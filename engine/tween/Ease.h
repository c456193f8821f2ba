#pragma once
// The standard easing curves. Evaluate maps a normalised time t (0..1) to the
// eased fraction; back and elastic curves overshoot on purpose.
#include <functional>

namespace engine {

enum class Ease {
    Unset,  // takes the default ease (out-quad)
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
    Custom,  // a curve or function given to the tween
};

// Overshoot of the back curves; the amplitude/period pair of the elastic ones.
struct EaseParams {
    float overshoot = 1.70158f;
    float period = 0;  // 0: the curve's standard period
};

float EvaluateEase(Ease ease, float t, EaseParams params = {});
const char* EaseName(Ease ease);

using EaseFunction = std::function<float(float)>;

}  // namespace engine
