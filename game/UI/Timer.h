#pragma once
// The run's countdown: whole seconds of game time, paused between floors and
// on special-room floors, topped up for every completed floor. One tick after
// it shows 00:00 it counts a death and ends the run.
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace game {

class AudioEventSO;
class BoolVariable;
class IntVariable;
class PotionSO;

class Timer : public engine::Behaviour {
public:
    // The low-time ticking sound; the run's end and the camp load release it.
    static inline engine::EventInstance tickingEvent;

    // Configured.
    int maxTime = 120;
    int newFloorTime = 30;
    int lowTimeThreshold = 10;
    engine::Text* timerText = nullptr;
    engine::CanvasGroup* timerCanvas = nullptr;
    PotionSO* timePotion = nullptr;             // optional
    BoolVariable* hasPlayerTakenDamage = nullptr;  // optional
    IntVariable* deathCount = nullptr;          // optional
    AudioEventSO* tickingSound = nullptr;       // optional

    // Run-time.
    int time = 0;
    bool pause = false;
    bool ticking = false;

    void AddTime();
    void StartLevel();
    void CompleteLevel() { pause = true; }
    void TogglePause(bool value) { pause = value; }

    void Start() override;

    static void ResetStatics();

private:
    engine::Routine Tick();
    void SetText();
};

}  // namespace game
