/*
 * Hands the quit to the black transition as its callback, or quits directly when there is no
 * transition; without a game manager nothing happens.
 */
#include "game/UI/QuitGameCaller.h"

#include "game/Managers/GameManager.h"
#include "game/UI/Transition.h"

namespace game {

void QuitGameCaller::Trigger() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (Transition* t = gm->TransitionEffect()) {
        t->PlayBlack(true, [] {
            if (auto* m = GameManager::Instance()) m->QuitGame();
        }, false);
    } else {
        gm->QuitGame();
    }
}

}  // namespace game
