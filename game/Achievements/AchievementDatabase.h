#pragma once
// The achievements' saved side: one state per achievement id and the lifetime
// counters. The definitions themselves come with the achievement layer; until
// then the database is configured with the ids it keeps states for.
#include <nlohmann/ordered_map.hpp>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "game/Achievements/AchievementAdditionalData.h"
#include "game/Achievements/AchievementState.h"

namespace game {

class AchievementDatabase : public engine::DataAsset {
    QUELMIRE_ASSET(AchievementDatabase)
public:
    using AchievementStates = nlohmann::ordered_map<std::string, AchievementState>;

    // Configured: the achievement ids, in order.
    std::vector<std::string> achievements;
    // Saved.
    AchievementStates achievementStates;
    AchievementAdditionalData additionalData;

    // One fresh state (not unlocked, not claimed) per configured id.
    AchievementStates CreateAchievementStatuses() const;

    void Describe(engine::FieldVisitor& v) override;
};

}  // namespace game
