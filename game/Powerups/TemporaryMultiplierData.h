#pragma once
// One running timed boost: an amount added to a shared variable for a while.
namespace game {

class FloatVariable;

class TemporaryMultiplierData {
public:
    TemporaryMultiplierData(FloatVariable* boosted, float amount, float duration)
        : variable(boosted), multiplierValue(amount), maxDuration(duration) {}

    FloatVariable* variable = nullptr;
    float multiplierValue = 0;
    float maxDuration = 0;
    float currentTime = 0;

    // The amount goes on under this record's own key and comes off exactly.
    void Start();
    void Stop();
    void Overwrite(const TemporaryMultiplierData& newData);
};

}  // namespace game
