#pragma once
// One upgradable stat: a value per level and the current level. The whole
// game reads upgrade values through GetStatValue.
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"

namespace game {

class StatSO : public engine::DataAsset {
    QUELMIRE_ASSET(StatSO)
public:
    // Fixed values: MaxHealth is 7 although it is listed after BlastSize.
    enum class StatTypes {
        PickaxeDamage = 0,
        PickaxeRange = 1,
        PickaxeSpeed = 2,
        PickaxeMod = 3,
        SwordDamage = 4,
        SwordRange = 5,
        SwordSpeed = 6,
        MaxHealth = 7,
        DashPhase = 8,
        DashCooldown = 9,
        DashDamage = 10,
        DashPower = 11,
        EnergisePhase = 12,
        EnergiseCooldown = 13,
        EnergiseDuration = 14,
        EnergiseMultiplier = 15,
        BlastPhase = 16,
        BlastCooldown = 17,
        BlastDamage = 18,
        BlastSize = 19,
        Speed = 20,
        Resistance = 21,
        Luck = 22,
        RegularKey = 23,
        DungeonKey = 24,
        JungleKey = 25,
        IceKey = 26,
        LavaKey = 27,
        VoidKey = 28,
        None = 29,
    };

    // Configured.
    std::vector<float> statValues;
    StatTypes statType = StatTypes::PickaxeDamage;
    // Saved: the current level.
    int statIndex = 0;

    // Value at level statIndex + offset. An index outside the levels is
    // clamped to them and logged.
    float GetStatValue(int offset = 0) const;
    int StatValueCount() const { return static_cast<int>(statValues.size()); }
    int StatIndex() const { return statIndex; }
    // Clamps to the stat's levels at both ends, with a warning.
    void SetStatIndex(int value);
    bool IsMaxed() const { return statIndex >= StatValueCount() - 1; }
    int MaxValue() const { return StatValueCount() - 1; }
    void MaxStat() { statIndex = StatValueCount() - 1; }
    void ResetStat() { statIndex = 0; }

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::ContentErrors& errors) const override;
};

}  // namespace game

template <>
struct engine::EnumNames<game::StatSO::StatTypes> {
    using T = game::StatSO::StatTypes;
    static constexpr std::pair<T, const char*> values[] = {
        {T::PickaxeDamage, "PickaxeDamage"}, {T::PickaxeRange, "PickaxeRange"},
        {T::PickaxeSpeed, "PickaxeSpeed"},   {T::PickaxeMod, "PickaxeMod"},
        {T::SwordDamage, "SwordDamage"},     {T::SwordRange, "SwordRange"},
        {T::SwordSpeed, "SwordSpeed"},       {T::MaxHealth, "MaxHealth"},
        {T::DashPhase, "DashPhase"},         {T::DashCooldown, "DashCooldown"},
        {T::DashDamage, "DashDamage"},       {T::DashPower, "DashPower"},
        {T::EnergisePhase, "EnergisePhase"}, {T::EnergiseCooldown, "EnergiseCooldown"},
        {T::EnergiseDuration, "EnergiseDuration"}, {T::EnergiseMultiplier, "EnergiseMultiplier"},
        {T::BlastPhase, "BlastPhase"},       {T::BlastCooldown, "BlastCooldown"},
        {T::BlastDamage, "BlastDamage"},     {T::BlastSize, "BlastSize"},
        {T::Speed, "Speed"},                 {T::Resistance, "Resistance"},
        {T::Luck, "Luck"},                   {T::RegularKey, "RegularKey"},
        {T::DungeonKey, "DungeonKey"},       {T::JungleKey, "JungleKey"},
        {T::IceKey, "IceKey"},               {T::LavaKey, "LavaKey"},
        {T::VoidKey, "VoidKey"},             {T::None, "None"},
    };
};
