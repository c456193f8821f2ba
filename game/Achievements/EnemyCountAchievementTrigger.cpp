/*
 * Tracks how many of the listed enemy types have reached their own kill target and reports that
 * number against the length of the list. Any watched kill count changing leads to a full recount.
 */
#include "game/Achievements/EnemyCountAchievementTrigger.h"

#include "engine/assets/AssetRegistry.h"
#include "game/Enemy/EnemyAttributesScriptableObject.h"
#include "game/Variables/IntVariable.h"

namespace game {

void EnemyCountAchievementTrigger::OnInit() {
    for (auto* type : counts)
        if (type && type->killCount)
            subscriptions.push_back(type->killCount->OnValueChangedAction.Subscribe([this] { OnCountChanged(); }));
    CalculateCurrentCount();
}

void EnemyCountAchievementTrigger::CalculateCurrentCount() {
    currentCount = 0;
    // Recounted from zero, so repeated calls do not add up. A null entry or one without a kill
    // count is never counted.
    for (auto* type : counts)
        if (type && type->killCount && type->killCount->Value() >= type->targetKillCount) ++currentCount;
}

float EnemyCountAchievementTrigger::GetProgress() {
    CalculateCurrentCount();
    return std::min(1.0f, Ratio(currentCount, static_cast<int>(counts.size())));
}

void EnemyCountAchievementTrigger::OnCountChanged() {
    // GetProgress also refreshes currentCount, so it has to run before the count is reported. With
    // 2 of 4 types done this sends 2 and 50 percent.
    float p = GetProgress();
    int n = static_cast<int>(counts.size());
    Report(0, currentCount, true, p * 100.0f, n > 0 && currentCount >= n);
}

void EnemyCountAchievementTrigger::Describe(engine::FieldVisitor& v) {
    AchievementTrigger::Describe(v);
    v.Field("counts", counts);
}

QUELMIRE_REGISTER_ASSET(EnemyCountAchievementTrigger)

}  // namespace game
