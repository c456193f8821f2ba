#include "game/Cutscenes/CutsceneStartVoid.h"

#include "engine/scene/World.h"
#include "game/Managers/GameManager.h"
#include "game/Scenes/GameScenes.h"

namespace game {

void CutsceneStartVoid::Start() { Invoke("NextScene", duration, [this] { NextScene(); }); }

void CutsceneStartVoid::NextScene() {
    if (leaving) return;
    leaving = true;
    engine::World::Get().LoadScene(IntroOfficeSceneName);
}

void CutsceneStartVoid::Skip() {
    if (leaving) return;
    leaving = true;
    CancelInvoke();
    if (auto* gm = GameManager::Instance()) gm->FinishStartIntro();
}

}  // namespace game
