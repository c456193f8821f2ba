#include "game/Managers/GameManager.h"

#include "engine/core/StaticReset.h"

namespace game {

QUELMIRE_STATIC_RESET(GameManager) { GameManager::ResetStatics(); }

void GameManager::ResetStatics() {
    statics = Statics{};
    OnGameOver.Clear();
}

}  // namespace game
