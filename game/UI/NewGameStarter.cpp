/*
 * Starts a new save record before requesting the camp; a missing object skips only its own step.
 */
#include "game/UI/NewGameStarter.h"

#include "game/Managers/GameManager.h"
#include "game/Saving/GameData.h"

namespace game {

void NewGameStarter::Trigger() {
    if (gameData) gameData->NewGame(false);
    if (auto* gm = GameManager::Instance()) gm->TryEnterCamp();
}

}  // namespace game
