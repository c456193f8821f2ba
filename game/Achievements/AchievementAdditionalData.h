#pragma once
// The 11 lifetime counters kept with the achievements, in their saved order.
#include <array>
#include <optional>

namespace game {

class IntVariable;

struct AchievementAdditionalData {
    static constexpr int kCount = 11;
    static constexpr const char* kNames[kCount] = {
        "totalFloorCount", "totalEnemyCount", "totalSmeltedCount", "totalQuestsCompleted",
        "totalCoinsSpent", "totalCoinsEarned", "totalAbilityCount", "totalBugCount",
        "totalBombCount",  "totalDeathCount", "totalUsedShop",
    };
    IntVariable* totalFloorCount = nullptr;
    IntVariable* totalEnemyCount = nullptr;
    IntVariable* totalSmeltedCount = nullptr;
    IntVariable* totalQuestsCompleted = nullptr;
    IntVariable* totalCoinsSpent = nullptr;
    IntVariable* totalCoinsEarned = nullptr;
    IntVariable* totalAbilityCount = nullptr;
    IntVariable* totalBugCount = nullptr;
    IntVariable* totalBombCount = nullptr;
    IntVariable* totalDeathCount = nullptr;
    IntVariable* totalUsedShop = nullptr;

    // The counters by saved position.
    std::array<IntVariable*, kCount> Counters() const {
        return {totalFloorCount, totalEnemyCount, totalSmeltedCount, totalQuestsCompleted, totalCoinsSpent, totalCoinsEarned,
                totalAbilityCount, totalBugCount, totalBombCount, totalDeathCount, totalUsedShop};
    }
    // Sets each live counter through its setter; a missing value counts 0.
    void CopyValues(const std::array<std::optional<int>, kCount>& other);
    void NewData();
};

}  // namespace game
