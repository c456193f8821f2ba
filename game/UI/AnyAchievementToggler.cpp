/*
 * Checks the achievement states every frame and switches the target and badge when the answer
 * changes.
 */
#include "game/UI/AnyAchievementToggler.h"

#include "game/Achievements/AchievementDatabase.h"
#include "game/UI/AlertIndicator.h"

namespace game {

bool AnyAchievementToggler::CanClaimAny() const {
    if (!database) return false;
    for (const auto& [id, state] : database->achievementStates)
        if (state.unlocked && !state.claimed) return true;
    return false;
}

// Pushes the hidden state out once, so that the objects match the flag before Update starts
// comparing against it.
void AnyAchievementToggler::Start() { SetState(false); }

void AnyAchievementToggler::Update() {
    bool any = CanClaimAny();
    // Compares with the last applied state to avoid switching the objects each frame.
    if (any != active) SetState(any);
}

void AnyAchievementToggler::SetState(bool state) {
    if (target) target->SetActive(state);
    active = state;
    if (!alert) return;
    if (state) alert->Activate();
    else alert->Deactivate();
}

}  // namespace game
