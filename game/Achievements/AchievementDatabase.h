#pragma once
// The achievement registry: the configured achievements, and their saved side,
// one state per achievement id plus the lifetime counters.
#include <nlohmann/ordered_map.hpp>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "game/Achievements/AchievementAdditionalData.h"
#include "game/Achievements/AchievementState.h"

namespace game {

class AchievementSO;

class AchievementDatabase : public engine::DataAsset {
    QUELMIRE_ASSET(AchievementDatabase)
public:
    using AchievementStates = nlohmann::ordered_map<std::string, AchievementState>;

    // Configured, in order; never saved.
    std::vector<AchievementSO*> achievements;
    const std::vector<AchievementSO*>& AllAchievements() const { return achievements; }
    // Saved.
    AchievementStates achievementStates;
    AchievementAdditionalData additionalData;

    // One fresh state (not unlocked, not claimed) per configured id.
    AchievementStates CreateAchievementStatuses() const;
    // Unlocked states of the listed achievements (claimed or not); states of
    // ids no longer listed do not count.
    int GetCompletedAchievementCount() const;
    void ResetAllAchievements();

    void Describe(engine::FieldVisitor& v) override;
};

}  // namespace game
