/*
 * Collects the potions with time left at start, then checks them about once per unscaled second. A
 * potion that reaches zero raises a notification, moves from the active to the expired list and is
 * announced by event.
 */
#include "game/UI/PotionTracker.h"

#include <algorithm>
#include <memory>

#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "game/Events/NotificationGameEvent.h"
#include "game/Loot/EconomyText.h"
#include "game/Saving/GameData.h"
#include "game/UI/NotificationData.h"
#include "game/Unlockables/PotionSO.h"

namespace game {

QUELMIRE_STATIC_RESET(PotionTracker) {
    PotionTracker::expiredPotions.clear();
    PotionTracker::OnPotionActive.Clear();
    PotionTracker::OnPotionExpire.Clear();
}

void PotionTracker::Start() {
    activePotions.clear();
    if (!gameData) return;
    for (auto& [type, potion] : gameData->potions) {
        if (!potion || potion->TimeRemaining <= 0) continue;
        OnPotionActive.Invoke(potion);
        activePotions.push_back(potion);
    }
}

void PotionTracker::Update() {
    if (activePotions.empty()) return;
    seconds += engine::Time::unscaledDeltaTime;
    // With 0.98 stored and a frame of 0.05, the sum of 1.03 gives one tick and leaves 0.03.
    if (seconds < 1.0f) return;
    // One tick per frame at most; the rest of the second carries over, so a
    // frame rate that does not divide a second keeps real time.
    seconds -= 1.0f;
    CheckPotions();
}

void PotionTracker::CheckPotions() {
    // Clamped at zero. Without tickPotions the times stay as they are, but the expiry check below
    // still runs.
    if (tickPotions)
        for (PotionSO* p : activePotions) p->TimeRemaining = std::max(p->TimeRemaining - 1, 0);
    // Iterates over a copy, because erasing from activePotions would invalidate a loop over it.
    std::vector<PotionSO*> snapshot = activePotions;
    for (PotionSO* potion : snapshot) {
        if (potion->TimeRemaining > 0) continue;
        if (expireNotification) {
            std::string title = EconomyText::Format(EconomyText::Get(EconomyText::EffectsTable, notificationTitle), potion->GetName());
            expireNotification->Raise(std::make_shared<NotificationData>(title, "", potion->icon, false, expireSound));
        }
        activePotions.erase(std::find(activePotions.begin(), activePotions.end(), potion));
        // Both lists are up to date before the event, so listeners see the potion as expired.
        expiredPotions.push_back(potion);
        OnPotionExpire.Invoke(potion);
    }
}

}  // namespace game
