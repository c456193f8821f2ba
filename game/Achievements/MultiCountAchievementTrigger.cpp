/*
 * Counts how many of the listed variables have reached a shared target and reports that against
 * the list's length. A change in a variable runs OnCountChanged, which recounts the whole list
 * through GetProgress, so it does not matter which one changed.
 */
#include "game/Achievements/MultiCountAchievementTrigger.h"

#include "engine/assets/AssetRegistry.h"
#include "game/Variables/IntVariable.h"

namespace game {

void MultiCountAchievementTrigger::OnInit() {
    for (IntVariable* v : countVariable)
        if (v) subscriptions.push_back(v->OnValueChangedAction.Subscribe([this] { OnCountChanged(); }));
    CalculateCurrentCount();
}

void MultiCountAchievementTrigger::CalculateCurrentCount() {
    currentCount = 0;
    for (IntVariable* v : countVariable)
        if (v && v->Value() >= target) ++currentCount;
}

float MultiCountAchievementTrigger::GetProgress() {
    CalculateCurrentCount();
    return std::min(1.0f, Ratio(currentCount, static_cast<int>(countVariable.size())));
}

void MultiCountAchievementTrigger::OnCountChanged() {
    // Must come first: it refreshes currentCount, which the report below reads.
    float p = GetProgress();
    int n = static_cast<int>(countVariable.size());
    // With target 10 and values 12, 10 and 7 the count is 2 of 3, so the condition is still false.
    // An empty list stays false too, although 0 >= 0 holds.
    Report(0, currentCount, true, p * 100.0f, n > 0 && currentCount >= n);
}

void MultiCountAchievementTrigger::Describe(engine::FieldVisitor& v) {
    AchievementTrigger::Describe(v);
    v.Field("countVariable", countVariable);
    v.Field("target", target);
}

QUELMIRE_REGISTER_ASSET(MultiCountAchievementTrigger)

}  // namespace game
