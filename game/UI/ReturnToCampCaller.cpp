/*
 * Leaves the run behind a black transition, or directly when there is none: it stores the stats,
 * returns to main and then plays the black back out. Each callback looks the manager up again,
 * since it may run later.
 */
#include "game/UI/ReturnToCampCaller.h"

#include "engine/tween/Tween.h"
#include "game/Audio/AudioManager.h"
#include "game/Managers/GameManager.h"
#include "game/UI/Transition.h"

namespace game {

void ReturnToCampCaller::Trigger() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    auto leave = [] {
        // Scheduled before the manager check, so the audio is unpaused even if the manager has
        // gone.
        engine::Tweens::DelayedCall(0.5f, [] { AudioManager::SetPause(false); });
        GameManager* m = GameManager::Instance();
        if (!m) return;
        m->StoreSteamStats();
        m->ReturnToMain([] {
            GameManager* after = GameManager::Instance();
            if (after && after->TransitionEffect()) after->TransitionEffect()->PlayBlack(false, {}, false);
        });
    };
    if (Transition* t = gm->TransitionEffect()) t->PlayBlack(true, leave, false);
    else leave();
}

}  // namespace game
