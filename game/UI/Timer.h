#pragma once
// The run's countdown: whole seconds of game time, its ticks stretched over the
// last few seconds, paused between floors, while frozen and on special-room
// floors, topped up for every completed floor. One tick after it shows 00:00
// it counts a death and ends the run.
#include <cstdint>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace game {

class AudioEventSO;
class BoolVariable;
class CanvasFader;
class IntVariable;
class PotionSO;
class SkillSO;

class Timer : public engine::Behaviour {
public:
    // Who holds the countdown still; it ticks only while nobody does.
    enum class PauseReason : uint8_t { FloorComplete = 1, Frozen = 2, SpecialFloor = 4, Toggled = 8 };

    // The label's colour from 0 (out of time) to 1 (full time).
    struct ColorRange {
        engine::Color empty = engine::Color::white();
        engine::Color full = engine::Color::white();
        engine::Color Evaluate(float t) const;
    };

    static constexpr int tacticalSweepBonus = 2;

    // The low-time ticking sound of the running countdown; the run's end and
    // the camp load release it.
    static inline engine::EventInstance tickingEvent;

    // Configured.
    bool disable = false;
    int maxTime = 180;
    int newFloorTime = 30;
    int lowTimeThreshold = 10;
    float extendedPeriod = 10;
    engine::Vector2 extendedMultiplier{1, 1.5f};
    engine::AnimationCurve extendedCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    ColorRange textColors;
    engine::Text* timerText = nullptr;
    engine::CanvasGroup* timerCanvas = nullptr;
    engine::Text* timerAddText = nullptr;       // optional
    CanvasFader* timerAddFader = nullptr;       // optional
    PotionSO* timePotion = nullptr;             // optional
    SkillSO* tacticalSweepSkill = nullptr;      // optional
    BoolVariable* hasPlayerTakenDamage = nullptr;  // optional
    IntVariable* deathCount = nullptr;          // optional
    AudioEventSO* tickingSound = nullptr;       // optional

    // Run-time.
    int time = 0;
    bool ticking = false;

    bool Paused() const { return pauseReasons != 0; }
    bool PausedFor(PauseReason r) const { return (pauseReasons & static_cast<uint8_t>(r)) != 0; }
    // The length of the tick that starts now.
    float TickLength() const;

    void AddTime();
    void StartLevel();
    void CompleteLevel() { Hold(PauseReason::FloorComplete, true); }
    void OnGameFreeze() { Hold(PauseReason::Frozen, true); }
    void OnGameUnfreeze() { Hold(PauseReason::Frozen, false); }
    void TogglePause(bool value) { Hold(PauseReason::Toggled, value); }

    void Start() override;

    static void ResetStatics();

private:
    uint8_t pauseReasons = 0;
    engine::Tween textPunch;
    engine::Tween addPunch;

    void Hold(PauseReason r, bool held);
    engine::Routine Tick();
    void SetText();
};

}  // namespace game
