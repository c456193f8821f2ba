/*
 * Turns a ghost's detection of the player into a delayed failure. OnDetectPlayer sets a flag
 * shared by all ghosts and starts a chain of timed calls, Fail and then Restart, while
 * OnPlayerDetected separately freezes player and ghost.
 */
#include "game/Generation/SpecialRooms/StealthGhost.h"

#include "engine/core/StaticReset.h"
#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Enemy/Enemy.h"
#include "game/Enemy/EnemyAttributesScriptableObject.h"
#include "game/Enemy/EnemyMovement.h"
#include "game/Events/GameEvent.h"
#include "game/Variables/BoolVariable.h"

namespace game {

StealthGhost::Statics StealthGhost::statics{};

QUELMIRE_STATIC_RESET(StealthGhost) { StealthGhost::ResetStatics(); }

void StealthGhost::OnDetectPlayer(Enemy* enemy) {
    // Whichever ghost gets here first sets the flag, so the others cannot start a second failure.
    if (statics.failed || !enemy || enemy != MainScript) return;
    statics.failed = true;
    if (EnemyAttributesScriptableObject* a = enemy->Attributes(); a && a->specialSound)
        a->specialSound->PlayOneShot(transform()->position());
    Invoke("Fail", failDelay, [this] { Fail(); });
}

void StealthGhost::Fail() {
    // Drops a call still pending, in case Fail was reached directly.
    CancelInvoke("Fail");
    if (MainScript)
        if (auto* animator = MainScript->gameObject()->GetComponentInChildren<engine::Animator>())
            animator->CrossFadeInFixedTime("Trigger", 0);
    if (onTakeDamage) onTakeDamage->Raise();
    // By default the restart comes 0.15 + 1 = 1.15 s after detection.
    Invoke("Restart", restartDelay, [this] { Restart(); });
}

void StealthGhost::Restart() {
    CancelInvoke("Restart");
    if (onRestartLevel) onRestartLevel->Raise();
}

void StealthGhost::OnPlayerDetected() {
    // Unlike the shared failed flag, this one is kept per ghost.
    if (frozen) return;
    frozen = true;
    Invoke("FreezeGhost", failDelay, [this] { FreezeGhost(); });
}

void StealthGhost::FreezeGhost() {
    if (canPlayerMove) canPlayerMove->SetValue(false);
    if (MainScript)
        if (EnemyMovement* movement = MainScript->EnemyMovementScript()) movement->Freeze(true);
}

}  // namespace game
