/*
 * Walks the player through a chain of steps, each raising its prompt and then subscribing the next
 * step to one player action. The single subscription in waiting carries the progress, so just the
 * current step's action moves the tutorial on. EndTutorial closes the chain, opens the exit and
 * records completion.
 */
#include "game/Generation/SpecialRooms/TutorialRoom.h"

#include "game/Events/GameEvent.h"
#include "game/Events/Vector3Event.h"
#include "game/Managers/LevelManager.h"
#include "game/Player/PlayerAbilities.h"
#include "game/Player/PlayerAttack.h"
#include "game/Player/PlayerCamera.h"
#include "game/Player/PlayerInteract.h"
#include "game/Variables/BoolVariable.h"

namespace game {

namespace {
void RaiseIf(GameEvent* e) {
    // An unset prompt event is skipped, yet its step still waits for the player's action.
    if (e) e->Raise();
}
}  // namespace

void TutorialRoom::Setup() {
    OnTutorialRoomInitStatic.Invoke();
    if (hideTargetIndicator) hideTargetIndicator->SetValue(false);
    RaiseIf(OnTutorialRoomStart);
    StartCheckMine();
}

void TutorialRoom::StartCheckMine() {
    waiting.Reset();
    RaiseIf(OnTutorialMine);
    waiting = PlayerInteract::OnPlayerMine.Subscribe([this] { StartCheckAttack(); });
}

void TutorialRoom::StartCheckAttack() {
    // Dropping the previous subscription first keeps further mining from starting this step again.
    waiting.Reset();
    RaiseIf(OnTutorialAttack);
    waiting = PlayerAttack::OnPlayerAttack.Subscribe([this] { StartCheckZoom(); });
}

void TutorialRoom::StartCheckZoom() {
    waiting.Reset();
    RaiseIf(OnTutorialZoom);
    waiting = PlayerCamera::OnPlayerZoom.Subscribe([this] { StartCheckBlast(); });
}

void TutorialRoom::StartCheckBlast() {
    waiting.Reset();
    RaiseIf(OnTutorialBlast);
    waiting = PlayerAbilities::OnPlayerBlast.Subscribe([this] { StartCheckEnergise(); });
}

void TutorialRoom::StartCheckEnergise() {
    waiting.Reset();
    RaiseIf(OnTutorialEnergise);
    waiting = PlayerAbilities::OnPlayerEnergise.Subscribe([this] { StartCheckDash(); });
}

void TutorialRoom::StartCheckDash() {
    waiting.Reset();
    RaiseIf(OnTutorialDash);
    // The last link: a dash leads to EndTutorial instead of another prompt.
    waiting = PlayerAbilities::OnPlayerDash.Subscribe([this] { EndTutorial(); });
}

void TutorialRoom::EndTutorial() {
    waiting.Reset();
    OnTutorialRoomEndStatic.Invoke();
    RaiseIf(OnTutorialRoomEnd);
    RaiseIf(OpenExitEvent);
    // The target is updated before the indicator is shown, and skipped when no exit is set.
    if (onUpdateTargetPosition && LevelManager::exit) onUpdateTargetPosition->Raise(LevelManager::TileToPositionWorld(*LevelManager::exit));
    if (hideTargetIndicator) hideTargetIndicator->SetValue(false);
    if (doneTutorialRoom) doneTutorialRoom->SetValue(true);
}

}  // namespace game
