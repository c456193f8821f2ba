/*
 * Counts the run down with one coroutine and ends the run when the clock is spent. Start fills the
 * clock and launches Tick, which sleeps one tick at a time, lowers the count, switches the
 * low-time sound and redraws the label. AddTime changes the same counter from outside, so Tick
 * compares it with the threshold afresh after each step. Pauses go through Hold as bits that Tick
 * polls, which lets several callers stop the clock without knowing of each other.
 */
#include "game/UI/Timer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Audio/AudioManager.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/LevelManager.h"
#include "game/Skills/SkillSO.h"
#include "game/UI/CanvasFader.h"
#include "game/Unlockables/PotionSO.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"

namespace game {

QUELMIRE_STATIC_RESET(Timer) { Timer::ResetStatics(); }

void Timer::ResetStatics() { tickingEvent = {}; }

engine::Color Timer::ColorRange::Evaluate(float t) const {
    if (!(t > 0)) t = 0;  // also NaN
    if (t > 1) t = 1;
    return empty + (full - empty) * t;
}

// Each reason owns one bit, so holding twice is the same as holding once, and releasing one leaves
// the rest: with 1 and 4 held (5), releasing 1 leaves 4 and the clock stays stopped.
void Timer::Hold(PauseReason r, bool held) {
    auto bit = static_cast<uint8_t>(r);
    pauseReasons = held ? (pauseReasons | bit) : (pauseReasons & ~bit);
}

void Timer::Start() {
    // A disabled timer never starts Tick, so it can't end the run.
    if (disable) {
        if (timerText) timerText->gameObject()->SetActive(false);
        return;
    }
    // One countdown owns the ticking sound; a new one lets the old one go.
    if (tickingEvent.isValid()) {
        tickingEvent.stop(engine::StopMode::Immediate);
        tickingEvent.release();
        tickingEvent = {};
    }
    if (tickingSound) tickingEvent = AudioManager::CreateInstance(tickingSound->eventReference);
    time = maxTime;
    SetText();
    StartRoutine(Tick(), "Tick");
}

void Timer::SetText() {
    if (!timerText) return;
    int shown = time < 0 ? 0 : time;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", shown / 60, shown % 60);
    timerText->SetText(buf);
    float fraction = maxTime > 0 ? static_cast<float>(time) / static_cast<float>(maxTime) : 0.0f;
    timerText->color = textColors.Evaluate(fraction);
    textPunch.Kill(true);
    textPunch = engine::Tweens::PunchScale(timerText->transform(), {1.6f, 1.6f, 1.6f}, 0.2f, 1, 0).SetLink(this);
}

float Timer::TickLength() const {
    // With the defaults, 10 left gives curve 0 and a 1 s tick, 5 left gives 0.5 and 1.25 s, and 0
    // left gives 1.5 s.
    if (extendedPeriod <= 0 || static_cast<float>(time) > extendedPeriod) return 1.0f;
    float c = extendedCurve.Evaluate(1.0f - static_cast<float>(time) / extendedPeriod);
    c = std::clamp(c, 0.0f, 1.0f);
    float length = extendedMultiplier.x + (extendedMultiplier.y - extendedMultiplier.x) * c;
    // std::clamp lets NaN through, and the configured multipliers can give zero or less; either
    // falls back to one second, so the loop keeps its pace.
    return std::isfinite(length) && length > 0 ? length : 1.0f;
}

engine::Routine Timer::Tick() {
    while (time >= 0) {
        while (Paused()) co_await engine::NextFrame{};
        co_await engine::WaitSeconds{TickLength()};
        // A pause that began during the wait holds the tick until it ends.
        while (Paused()) co_await engine::NextFrame{};
        --time;
        if (!ticking && time <= lowTimeThreshold) {
            ticking = true;
            tickingEvent.start();
        } else if (ticking && time > lowTimeThreshold) {
            // AddTime can lift the count back over the threshold; the sound then fades on the next
            // tick and can start again later.
            ticking = false;
            tickingEvent.stop(engine::StopMode::AllowFadeout);
        }
        if (ticking) {
            float pressure = lowTimeThreshold > 0
                                 ? 1.0f - static_cast<float>(time) / static_cast<float>(lowTimeThreshold)
                                 : 1.0f;
            AudioManager::SetGlobalParameter("time_pressure", pressure);
        }
        if (time >= 0) SetText();
    }
    if (deathCount) deathCount->SetValue(deathCount->Value() + 1);
    if (auto* gm = GameManager::Instance()) gm->EndGame();
}

void Timer::AddTime() {
    int amount = newFloorTime;
    if (timePotion) {
        float value = 0;
        std::string error;
        if (timePotion->TryGetCurrentValue(value, error)) {
            amount += static_cast<int>(value);
        } else {
            // The potion still counts when its value can't be read: 30 + 5, and 2 more with the
            // sweep bonus, makes 37.
            amount += 5;
            engine::Log::Error("[Timer] PotionSO failed to provide value: " + error);
        }
    }
    if (tacticalSweepSkill && tacticalSweepSkill->IsUnlocked() && hasPlayerTakenDamage &&
        !hasPlayerTakenDamage->value)
        amount += tacticalSweepBonus;
    time += amount;
    SetText();
    if (timerAddFader) timerAddFader->PlayFull();
    if (timerAddText) {
        timerAddText->SetText("+" + std::to_string(amount));
        addPunch.Kill(true);
        addPunch = engine::Tweens::PunchScale(timerAddText->transform(), {1, 1, 1}, 0.2f, 1, 0).SetLink(this);
    }
}

void Timer::StartLevel() {
    Hold(PauseReason::FloorComplete, false);
    bool special = LevelManager::LevelVariant == LevelManager::LevelVariants::Special;
    Hold(PauseReason::SpecialFloor, special);
    if (special) {
        // Cleared so that Tick starts the sound again on its first low tick after this floor; left
        // true, the clock would run low in silence.
        ticking = false;
        tickingEvent.stop(engine::StopMode::AllowFadeout);
    }
    if (timerCanvas) timerCanvas->alpha = special ? 0.0f : 1.0f;
}

}  // namespace game
