#pragma once
// Moves the game between its scenes and ends runs. A persistent singleton
// placed by the scenes that need it: the first survives every load, a later
// duplicate removes itself at creation. It owns the full-screen Transition.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace game {

class AudioEventSO;
class GameData;
class GameEvent;
class HapticManager;
class IntVariable;
class Transition;

class GameManager : public engine::Behaviour {
public:
    static GameManager* Instance() { return instance.Get(); }
    // A run is being played: set by the cave's start, cleared by every run end.
    static inline bool Ingame = false;
    // Invoked by every run end.
    static inline engine::Event<> OnGameOver;

    // Configured.
    GameData* gameData = nullptr;
    HapticManager* hapticManager = nullptr;
    std::string gameScene = "Cave";
    std::string mainScene = "Camp";
    std::string introScene = "IntroVoid";
    std::string endingScene = "Ending";
    AudioEventSO* gameOverSound = nullptr;  // optional
    std::string cursorTexture = "Arrow";
    engine::Vector2 cursorHotspot{1, 0};
    GameEvent* OnReturnToMain = nullptr;  // optional
    // The floor the run has reached: a run's score.
    IntVariable* floorNumber = nullptr;
    // Read by the high-score screen: the last run's score. The title comes
    // only at the next start, so it is kept in the preferences until the
    // title's table has checked it once.
    int score = 0;
    static constexpr const char* RunScoreKey = "RunScore";
    // The high-score table has checked the score: it is not offered again.
    void ClearScore();
    // The cave starts loading behind the closed wipe (the loading screen).
    std::function<void()> onRunLoading;

    Transition* TransitionEffect() const { return transition.Get(); }
    void SetTransition(Transition* t);

    void StartGame();
    void EndGame();
    void EndGame(bool defaultAnimation, bool playSound);
    void EndGameIce();
    void TriggerEnding();
    void FinishEnding();
    void TryEnterCamp();
    void FinishStartIntro();
    void EnterCamp(bool extended);
    void ReturnToMain(std::function<void()> finishTransition);
    void QuitGame();
    void StoreSteamStats() {}
    void ToggleCursor(bool value);
    void ForceDisableCursor(bool value);

    bool CursorState() const { return cursorState; }
    bool CursorDisabled() const { return cursorDisabled; }
    // True from a run end until the camp or the ending has loaded.
    bool IsRunOver() const { return runOver; }
    // The frame-rate target for a refresh rate and the performance setting.
    static int TargetFrameRate(double refreshRate, bool performanceMode);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    static void ResetStatics();

private:
    void LoadGame();
    engine::Routine LoadingGame();
    void PlayStartIntro();
    void LoadIntroScene();
    void LoadEndingScene();
    void EnterCampFinal();
    engine::Routine LoadingMain(bool returning, std::function<void()> onLoadMain);
    void StopRunSounds();
    void ApplyCursor(bool visible);

    static inline engine::Handle<GameManager> instance;
    engine::Handle<Transition> transition;
    bool cursorDisabled = false;
    bool cursorState = true;
    bool runOver = false;
};

}  // namespace game
