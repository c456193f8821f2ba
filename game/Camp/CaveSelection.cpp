#include "game/Camp/CaveSelection.h"

#include "game/Managers/GameManager.h"

namespace game {

void CaveSelection::PlayCave() {
    if (leaving) return;
    LevelManager::CaveVariant = selectedVariant;
    if (auto* gm = GameManager::Instance()) gm->StartGame();
    leaving = true;
}

}  // namespace game
