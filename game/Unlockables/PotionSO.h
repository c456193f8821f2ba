#pragma once
// A timed potion with a strength tier and at most 20 minutes of time left.
// Other systems read its current value to scale time, creatures, resources,
// rarity and revives.
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Vector.h"
#include "game/Interfaces/IEffect.h"

namespace game {

class PotionSO : public engine::DataAsset, public IEffect {
    QUELMIRE_ASSET(PotionSO)
public:
    enum class PotionType { Time = 0, Enemy = 1, Resource = 2, Rarity = 3, Pink = 4 };

    static constexpr int MAX_TIER = 3;
    static constexpr int MAX_LEVELS = 4;
    static constexpr int TIME_PER_LEVEL = 300;
    // Index 0 is the inactive value, then one per tier.
    static constexpr int TIER_VALUE_COUNT = MAX_TIER + 1;
    static constexpr int MaxExpireTime() { return MAX_LEVELS * TIME_PER_LEVEL; }

    // Configured.
    PotionType type = PotionType::Time;
    std::string icon;
    engine::Color potionColor{0, 0, 0, 0};
    std::string potionColorEffect;
    std::string potionInsideMaterial;
    int potionParticleHue = 0;
    std::vector<float> potionTierValues;
    std::string potionName;  // key in the effects locale table

    // Saved.
    bool HasUsed = false;
    int tier = 1;
    int TimeRemaining = 0;

    // The tier selected on the brewing panel; not saved.
    int VisualTier = 0;

    int SecondsRemaining() const { return TimeRemaining % 60; }
    int MinutesRemaining() const { return TimeRemaining / 60; }
    int Tier() const { return tier; }
    void SetTier(int value);

    // potionTierValues[0] while inactive, else potionTierValues[tier]. A
    // missing value is logged and reads as the inactive value (or 0).
    float GetCurrentValue() const;
    // The same without logging: false with a reason when the value is missing.
    bool TryGetCurrentValue(float& value, std::string& error) const;
    // Share of the time cap still left, 0..1.
    float RemainingShare() const;
    void AddTime();
    bool IsMaxed() const { return TimeRemaining >= MaxExpireTime(); }

    // IEffect. GetProgress is the used share: 1 - RemainingShare().
    bool IsActive() const override { return TimeRemaining > 0; }
    std::string GetIcon() const override { return icon; }
    std::string GetItemIcon() const override { return icon; }
    std::string GetEffectIcon() const override { return icon; }
    std::string GetName() const override;
    std::string GetDesc() const override { return {}; }
    std::string GetValue() const override { return {}; }
    float GetProgress() const override { return 1.0f - RemainingShare(); }
    bool ContributeAchievement() const override { return false; }

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::ContentErrors& errors) const override;
};

}  // namespace game

template <>
struct engine::EnumNames<game::PotionSO::PotionType> {
    using T = game::PotionSO::PotionType;
    static constexpr std::pair<T, const char*> values[] = {
        {T::Time, "Time"}, {T::Enemy, "Enemy"}, {T::Resource, "Resource"}, {T::Rarity, "Rarity"}, {T::Pink, "Pink"},
    };
};
