#include "game/Cutscenes/CutsceneEnding.h"

#include "game/Interfaces/IAchievementTrigger.h"
#include "game/Managers/GameManager.h"

namespace game {

void CutsceneEnding::Start() {
    if (auto* gm = GameManager::Instance()) gm->ToggleCursor(true);
    Invoke("Finish", duration, [this] { Finish(); });
}

void CutsceneEnding::Finish() {
    if (finished) return;
    finished = true;
    CancelInvoke();
    if (finalAchievementTrigger) finalAchievementTrigger->Trigger();
    if (auto* gm = GameManager::Instance()) gm->FinishEnding();
}

}  // namespace game
