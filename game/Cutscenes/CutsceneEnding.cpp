/*
 * Starts the ending's music and ambience, then answers operations that arrive by name through Run.
 * Finish and Skip share one flag, so the game manager is told of the end once, whichever comes
 * first. Both sounds belong to this object and are let go through one helper.
 */
#include "game/Cutscenes/CutsceneEnding.h"

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Audio/AudioManager.h"
#include "game/Interfaces/IAchievementTrigger.h"
#include "game/Managers/GameManager.h"

namespace game {

namespace {
// Emptying the handle keeps a later call from acting on a released instance, as when OnDestroy
// follows Finish.
void StopAndRelease(engine::EventInstance& instance) {
    instance.stop(engine::StopMode::AllowFadeout);
    instance.release();
    instance = {};
}
}  // namespace

// The overlays may be left inactive in the scene, because they are switched on here before Start.
void CutsceneEnding::Awake() {
    if (logo) logo->gameObject()->SetActive(true);
    for (engine::Graphic* g : std::initializer_list<engine::Graphic*>{black.Get(), white.Get(), thanks.Get()})
        if (g) g->gameObject()->SetActive(true);
}

void CutsceneEnding::Start() {
    if (endingMusic) {
        music = AudioManager::CreateInstance(endingMusic->eventReference);
        music.start();
    }
    if (voidAmbience) {
        ambience = AudioManager::CreateInstance(voidAmbience->eventReference);
        ambience.start();
    }
    if (auto* gm = GameManager::Instance()) gm->ToggleCursor(true);
}

void CutsceneEnding::Run(const std::string& operation) {
    if (operation == "TriggerAchievement") TriggerAchievement();
    else if (operation == "TriggerDust") TriggerDust();
    else if (operation == "StopAmbience") StopAmbience();
    else if (operation == "Finish") Finish();
    else engine::Log::Error("The ending's cutscene has no operation '" + operation + "'");
}

void CutsceneEnding::TriggerAchievement() {
    if (finalAchievementTrigger) finalAchievementTrigger->Trigger();
}

void CutsceneEnding::TriggerDust() {
    if (dustParticles) dustParticles->Play();
}

void CutsceneEnding::StopAmbience() { StopAndRelease(ambience); }

void CutsceneEnding::Finish() {
    if (finished) return;
    finished = true;
    TriggerAchievement();
    StopAndRelease(music);
    if (auto* gm = GameManager::Instance()) gm->FinishEnding();
}

// Finish stops only the music, so the ambience is stopped here first. The flag is left for Finish
// to set, because setting it here would make Finish return at once.
void CutsceneEnding::Skip() {
    if (finished) return;
    TriggerAchievement();
    StopAmbience();
    Finish();
}

void CutsceneEnding::OnDestroy() {
    StopAndRelease(ambience);
    StopAndRelease(music);
}

}  // namespace game
