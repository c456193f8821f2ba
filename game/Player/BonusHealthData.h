#pragma once
// A timed bonus-heart grant.

namespace game {

class BonusHealthData {
public:
    BonusHealthData(int grantAmount, float grantDuration) : amount(grantAmount), duration(grantDuration) {}
    const int amount;
    // Seconds.
    const float duration;
};

}  // namespace game
