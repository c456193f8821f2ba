/*
 * Watches one counter and reports its value and percentage whenever it changes, asking for the
 * unlock at the target.
 */
#include "game/Achievements/CountAchievementTrigger.h"

#include <algorithm>

#include "engine/assets/AssetRegistry.h"
#include "game/Variables/IntVariable.h"

namespace game {

void CountAchievementTrigger::OnInit() {
    // Subscribing does not evaluate the current value; the manager does that once its hooks are
    // attached.
    if (countVariable) subscription = countVariable->OnValueChangedAction.Subscribe([this] { OnCountChanged(); });
}

float CountAchievementTrigger::GetProgress() {
    int value = countVariable ? countVariable->Value() : 0;
    return std::clamp(Ratio(value, target), 0.0f, 1.0f);
}

// A value of 150 against a target of 100 reports 150 and 100 percent and counts as reached. The
// check for a positive target keeps 0 from unlocking at once.
void CountAchievementTrigger::OnCountChanged() {
    int value = countVariable ? countVariable->Value() : 0;
    Report(0, value, true, GetProgress() * 100.0f, target > 0 && value >= target);
}

void CountAchievementTrigger::Describe(engine::FieldVisitor& v) {
    AchievementTrigger::Describe(v);
    v.Field("countVariable", countVariable);
    v.Field("target", target);
}

QUELMIRE_REGISTER_ASSET(CountAchievementTrigger)

}  // namespace game
