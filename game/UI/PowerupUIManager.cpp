/*
 * Plays a sound for a new powerup and hands it to the first idle popup in list order.
 */
#include "game/UI/PowerupUIManager.h"

#include "game/Audio/AudioEventSO.h"
#include "game/Powerups/PowerupData.h"
#include "game/UI/PowerupUIPopup.h"

namespace game {

void PowerupUIManager::Start() {
    for (PowerupUIPopup* p : popups)
        if (p) p->Deactivate();
}

void PowerupUIManager::NewPowerup(PowerupData data) {
    if (powerupSound) powerupSound->PlayOneShot();
    for (PowerupUIPopup* p : popups) {
        if (!p) continue;
        // Active popups met before an idle one are forced off, so the new powerup replaces them.
        if (p->Active()) {
            p->ForceDeactivate();
            continue;
        }
        p->Activate(data.powerup);
        return;
    }
}

}  // namespace game
