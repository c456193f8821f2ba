/*
 * Moves the game between cave, camp, intro and ending, mostly by closing a transition and starting
 * the scene load from its callback; where the transition is missing, the load starts at once. Runs
 * end through EndGame, which raises runOver, stores the score, freezes time and switches input
 * off. Loading the camp undoes all of this but the score, while the ending path releases time and
 * runOver only. The same object keeps the wanted cursor state and sets the frame-rate target every
 * frame.
 */
#include "game/Managers/GameManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Prefs.h"
#include "game/Variables/IntVariable.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PersistentSingleton.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Audio/AudioManager.h"
#include "game/Events/GameEvent.h"
#include "game/Input/InputManager.h"
#include "game/Managers/DataManager.h"
#include "game/Managers/LevelManager.h"
#include "game/Managers/TimeScaleOwner.h"
#include "game/Saving/GameData.h"
#include "game/Settings/GameSettings.h"
#include "game/UI/Timer.h"
#include "game/UI/Transition.h"
#include "game/Variables/BoolVariable.h"

namespace game {

QUELMIRE_STATIC_RESET(GameManager) { GameManager::ResetStatics(); }

namespace {
// The key under which a run end holds the time freeze.
const int kRunEndFreeze = 0;
}  // namespace

void GameManager::ResetStatics() {
    instance.Reset();
    Ingame = false;
    OnGameOver.Clear();
}

void GameManager::SetTransition(Transition* t) { transition.Reset(t); }

void GameManager::Awake() {
    // A later duplicate loses the claim and leaves here, before it can read the kept score or
    // touch the cursor.
    if (!engine::ClaimPersistentSingleton(this, instance)) return;
    // The score of a run the title's table has not seen yet.
    if (engine::Prefs::HasKey(RunScoreKey)) {
        const std::string text = engine::Prefs::GetString(RunScoreKey);
        int value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be one non-negative int: "12" gives 12, while "", "12a", "-3" and a
        // number too large for an int are dropped together with their key.
        if (ec != std::errc() || end != text.data() + text.size() || value < 0) {
            engine::Log::Warning("The kept run score '" + text + "' is not a whole number of floors; it is dropped");
            ClearScore();
        } else {
            score = value;
        }
    }
    engine::Tweens::SetCapacity(400, 50);
    ApplyCursor(cursorState);
}

void GameManager::OnEnable() {
    // The input layer asks for the cursor to be hidden while a gamepad is in use.
    enabledSubscriptions += InputManager::OnForceDisableCursor().Subscribe([this](bool v) { ForceDisableCursor(v); });
}

void GameManager::Start() {
    // A scene name that is not in the build would strand the player mid-flow.
    auto& world = engine::World::Get();
    for (const std::string* name : {&gameScene, &mainScene, &introScene, &endingScene}) {
        if (world.BuildIndexOf(*name) >= 0) continue;
        engine::Log::Error("GameManager: the scene '" + *name + "' is not in the build; the game cannot go on");
        engine::Application::Quit(1);
    }
}

// A 144 Hz screen gives 90, or 60 in performance mode; a 59.94 Hz screen rounds to 60 and keeps
// that in both modes.
int GameManager::TargetFrameRate(double refreshRate, bool performanceMode) {
    int cap = performanceMode ? 60 : 90;
    int hz = static_cast<int>(std::lround(refreshRate));
    // An unknown refresh rate (0) targets the cap.
    if (hz <= 0) return cap;
    return std::min(hz, cap);
}

void GameManager::Update() {
    // Read again each frame, so a changed setting or refresh rate takes effect without a restart.
    // Missing data or settings count as performance mode off.
    bool performance = gameData && gameData->playerSettings && gameData->playerSettings->performanceMode;
    engine::Application::targetFrameRate = TargetFrameRate(engine::Application::RefreshRate(), performance);
    engine::Application::vSyncCount = 0;
}

// --- Runs ---

void GameManager::StartGame() {
    // Left set, this flag would make EndGame return at once and the new run could not end.
    runOver = false;
    if (!transition) {
        LoadGame();
        return;
    }
    transition->ResetText();
    transition->PlaySquare(true, [this] { LoadGame(); });
}

void GameManager::ClearScore() {
    score = 0;
    if (engine::Prefs::HasKey(RunScoreKey)) engine::Prefs::DeleteKey(RunScoreKey);
}

void GameManager::LoadGame() {
    if (onRunLoading) onRunLoading();
    StartRoutine(LoadingGame(), "LoadingGame");
}

engine::Routine GameManager::LoadingGame() {
    // The routine only waits the load out. The cave's LevelManager starts itself and sets Ingame
    // in its Init.
    auto op = engine::World::Get().LoadSceneAsync(gameScene);
    if (!op) co_return;
    while (!op->isDone) co_await engine::NextFrame{};
}

void GameManager::EndGame() { EndGame(true, true); }

// The steps shared by the run ends. The caller picks animation and sound: a plain end uses both,
// the ice end brings its own animation, and the story ending uses neither.
void GameManager::EndGame(bool defaultAnimation, bool playSound) {
    // A run ends once: a second end (the countdown and a death in one frame)
    // would raise the game over twice and load the camp twice.
    if (runOver) return;
    runOver = true;
    // The run's score is the floor it reached.
    score = floorNumber ? std::max(0, floorNumber->Value()) : 0;
    // Kept as text because Awake parses it back at the next start.
    engine::Prefs::SetStringInBackground(RunScoreKey, std::to_string(score));
    // The freeze lasts until LoadingMain or LoadEndingScene calls ReleaseAll.
    TimeScaleOwner::Freeze(&kRunEndFreeze, "run end");
    LevelManager::seed = 0;
    Ingame = false;
    if (playSound && gameOverSound) gameOverSound->PlayOneShot();
    StopRunSounds();
    // Input comes back in LoadingMain, once the camp has loaded.
    if (auto* input = InputManager::Instance()) {
        input->ToggleAllInputs(false, true);
        input->ToggleInputs(false);
    }
    // Raised after score, freeze and input are settled, so a subscriber sees the run's final
    // state.
    if (OnGameOver.HasSubscribers()) OnGameOver.Invoke();
    if (defaultAnimation && transition) transition->PlayGameOver();
}

void GameManager::EndGameIce() {
    // The test is repeated here because the early return inside EndGame would not keep the ice
    // animation from playing over an earlier end.
    if (runOver) return;
    EndGame(false, true);
    if (transition) transition->PlayGameOverIce();
}

void GameManager::TriggerEnding() {
    // EndGame's own early return would not stop the code below, so a late call would load the
    // ending over a run that is already over.
    if (runOver) return;
    EndGame(false, false);
    if (!transition) {
        LoadEndingScene();
        return;
    }
    transition->PlayBlack(true, [this] { LoadEndingScene(); }, false);
}

void GameManager::LoadEndingScene() {
    TimeScaleOwner::ReleaseAll();
    AudioManager::SetPause(false);
    if (transition) transition->PlayBlack(false, {}, true);
    engine::World::Get().LoadSceneAsync(endingScene);
    runOver = false;
}

void GameManager::FinishEnding() {
    if (gameData && gameData->storyStates.hasWatchedEnding) gameData->storyStates.hasWatchedEnding->SetValue(true);
    EnterCamp(true);
}

void GameManager::StopRunSounds() {
    // The handle is emptied after its release so that a later call cannot reach a released
    // instance. That matters because a run end calls this and LoadingMain calls it again.
    auto stop = [](engine::EventInstance& e, engine::StopMode mode) {
        e.stop(mode);
        e.release();
        e = {};
    };
    stop(LevelManager::MusicInstance, engine::StopMode::AllowFadeout);
    stop(Timer::tickingEvent, engine::StopMode::Immediate);
    // The player's heartbeat (PlayerHealth::heartbeatEvent) joins here when
    // the player lands.
}

// --- Camp and intro ---

void GameManager::TryEnterCamp() {
    // A missing record or flag counts as not seen, so the intro plays.
    bool seen = gameData && gameData->storyStates.hasSeenIntro && gameData->storyStates.hasSeenIntro->Value();
    if (seen) {
        EnterCamp(true);
        return;
    }
    PlayStartIntro();
}

void GameManager::PlayStartIntro() {
    if (!transition) {
        LoadIntroScene();
        return;
    }
    transition->PlayBlack(true, [this] { LoadIntroScene(); }, true);
}

void GameManager::LoadIntroScene() {
    if (transition) transition->PlayBlack(false, {}, true);
    engine::World::Get().LoadSceneAsync(introScene);
}

void GameManager::FinishStartIntro() {
    if (gameData && gameData->storyStates.hasSeenIntro) gameData->storyStates.hasSeenIntro->SetValue(true);
    EnterCamp(true);
}

void GameManager::EnterCamp(bool extended) {
    // The load starts behind the black screen, and EnterCampFinal, passed on as the last step,
    // lifts the black only once the camp is loaded and input is back.
    auto load = [this] { StartRoutine(LoadingMain(false, [this] { EnterCampFinal(); }), "LoadingMain"); };
    if (!transition) {
        load();
        return;
    }
    transition->PlayBlack(true, load, extended);
}

void GameManager::EnterCampFinal() {
    if (transition) transition->PlayBlack(false, {}, false);
}

void GameManager::ReturnToMain(std::function<void()> finishTransition) {
    // Leaving by the return control is no game over, but the run is over.
    Ingame = false;
    ToggleCursor(true);
    // Unlike EnterCamp, this plays no transition of its own; the caller's callback runs last, when
    // the camp is ready.
    StartRoutine(LoadingMain(true, std::move(finishTransition)), "LoadingMain");
}

// Loads the camp and then undoes what a run left behind: the freeze, the runOver flag, disabled
// input and run sounds. The callback comes last, so what it reveals is already usable. If the load
// cannot start, none of this happens and the callback is not called.
engine::Routine GameManager::LoadingMain(bool returning, std::function<void()> onLoadMain) {
    auto op = engine::World::Get().LoadSceneAsync(mainScene);
    // A load that cannot start has already been reported; nothing arrives.
    if (!op) co_return;
    while (!op->isDone) co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    TimeScaleOwner::ReleaseAll();
    runOver = false;
    if (auto* input = InputManager::Instance()) {
        input->ToggleAllInputs(true, true);
        input->ToggleInputs(true);
    }
    StopRunSounds();
    // EnterCamp passes false, so this event marks a return through ReturnToMain and not the
    // arrival after a finished run.
    if (returning && OnReturnToMain) OnReturnToMain->Raise();
    if (onLoadMain) onLoadMain();
}

void GameManager::QuitGame() {
    if (auto* dm = DataManager::Instance()) dm->TriggerSave();
    engine::Application::Quit(0);
}

// --- Cursor ---

void GameManager::ApplyCursor(bool visible) { engine::Screen::cursorVisible = visible; }

void GameManager::ToggleCursor(bool value) {
    // The wish is stored even while the cursor is forced off, so ForceDisableCursor(false) later
    // applies the latest one.
    cursorState = value;
    if (!cursorDisabled) ApplyCursor(value);
}

void GameManager::ForceDisableCursor(bool value) {
    cursorDisabled = value;
    ApplyCursor(value ? false : cursorState);
}

}  // namespace game
