/*
 * Runs the office scene's ambience and closes the intro, with operations arriving by name through
 * Run. Finish and Skip share one flag, so the game manager is told once. The music ended here is
 * the static instance that CutsceneStartVoid created.
 */
#include "game/Cutscenes/CutsceneStartOffice.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Audio/AudioManager.h"
#include "game/Cutscenes/CutsceneStartVoid.h"
#include "game/Managers/GameManager.h"

namespace game {

void CutsceneStartOffice::Awake() {
    for (engine::Graphic* g : std::initializer_list<engine::Graphic*>{black.Get(), white.Get(), titleText.Get(), finaleText.Get()})
        if (g) g->gameObject()->SetActive(true);
}

void CutsceneStartOffice::Run(const std::string& operation) {
    if (operation == "StartAmbience") StartAmbience();
    else if (operation == "StopAmbience") StopAmbience();
    else if (operation == "Finish") Finish();
    else engine::Log::Error("The office's cutscene has no operation '" + operation + "'");
}

void CutsceneStartOffice::StartAmbience() {
    // A second start would overwrite the handle of a sound still playing, so it is ignored.
    if (!officeAmbience || ambience.isValid()) return;
    ambience = AudioManager::CreateInstance(officeAmbience->eventReference);
    ambience.start();
}

void CutsceneStartOffice::StopAmbience() {
    ambience.stop(engine::StopMode::AllowFadeout);
    ambience.release();
    ambience = {};
}

void CutsceneStartOffice::Finish() {
    if (finished) return;
    finished = true;
    CutsceneStartVoid::music.stop(engine::StopMode::AllowFadeout);
    CutsceneStartVoid::music.release();
    CutsceneStartVoid::music = {};
    if (auto* gm = GameManager::Instance()) gm->FinishStartIntro();
}

// Finish leaves the ambience alone, so a skip stops it first. Finish sets the flag itself and
// would return early if it were already set.
void CutsceneStartOffice::Skip() {
    if (finished) return;
    StopAmbience();
    Finish();
}

void CutsceneStartOffice::OnDestroy() { StopAmbience(); }

}  // namespace game
