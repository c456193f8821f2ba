#pragma once
// The haptics layer. Desktop has no haptics: every operation is a harmless
// no-op, kept for its callers.
#include <string>

#include "engine/scene/Behaviour.h"

namespace game {

class HapticManager : public engine::Behaviour {
public:
    void PlayImpact(float /*intensity*/, float /*sharpness*/) {}
    void PlaySelection() {}
    void PlayNotificationSuccess() {}
    void StartContinuousHum(float /*intensity*/, float /*sharpness*/, float /*duration*/) {}
    void StopContinuousHum() {}
    void StartLoopingPattern(float /*loopLength*/, float /*intensityLow*/, float /*intensityHigh*/) {}
    void StopLoopingPattern() {}
    void PlayRampUpEffect(float /*duration*/, float /*targetIntensity*/, float /*sharpness*/) {}
    void StopRampUpEffect() {}
    void PlayDistanceScaledPattern(float /*normalizedDistance*/, const std::string& /*ahapResourceName*/) {}
    void PlayAhap(const std::string& /*resourceName*/) {}
};

}  // namespace game
