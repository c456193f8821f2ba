#include "game/Cutscenes/CutsceneStartOffice.h"

#include "game/Managers/GameManager.h"

namespace game {

void CutsceneStartOffice::Start() { Invoke("Finish", duration, [this] { Finish(); }); }

void CutsceneStartOffice::Finish() {
    if (finished) return;
    finished = true;
    CancelInvoke();
    if (auto* gm = GameManager::Instance()) gm->FinishStartIntro();
}

}  // namespace game
